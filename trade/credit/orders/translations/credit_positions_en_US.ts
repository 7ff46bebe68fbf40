<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CQueryAssetStockView</name>
    <message>
        <source>人民币</source>
        <translation>RMB</translation>
    </message>
    <message>
        <source>总资产:</source>
        <translation>Total assets:</translation>
    </message>
    <message>
        <source>市值:</source>
        <translation>Market value:</translation>
    </message>
    <message>
        <source>可用:</source>
        <translation>Available:</translation>
    </message>
    <message>
        <source>可取:</source>
        <translation>Withdrawable:</translation>
    </message>
    <message>
        <source>余额:</source>
        <translation>Balance:</translation>
    </message>
    <message>
        <source>净值:</source>
        <translation>Net assets:</translation>
    </message>
    <message>
        <source>信用-资金股票查询</source>
        <translation>Credit - Funds and Positions</translation>
    </message>
</context>
<context>
    <name>CQueryAssetStockModel</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>普通资金账户未登录！</source>
        <translation>The ordinary fund account is not logged in!</translation>
    </message>
</context>
</TS>

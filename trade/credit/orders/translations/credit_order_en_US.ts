<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CMarketInfoView</name>
    <message>
        <source>Hqpk</source>
        <translation>Quote</translation>
    </message>
    <message>
        <source>现价:</source>
        <translation>Last:</translation>
    </message>
    <message>
        <source>涨停:</source>
        <translation>Limit up:</translation>
    </message>
    <message>
        <source>涨幅:</source>
        <translation>Change:</translation>
    </message>
    <message>
        <source>跌停:</source>
        <translation>Limit down:</translation>
    </message>
    <message>
        <source>涨跌幅限制：</source>
        <translation>Price limit:</translation>
    </message>
    <message>
        <source>盘后量</source>
        <translation>After-hours vol</translation>
    </message>
    <message>
        <source>盘后额</source>
        <translation>After-hours amt</translation>
    </message>
</context>
<context>
    <name>CItemWidget</name>
    <message>
        <source>买</source>
        <translation>B</translation>
    </message>
    <message>
        <source>卖</source>
        <translation>S</translation>
    </message>
</context>
<context>
    <name>CEntrustWithMaretInfoView</name>
    <message>
        <source>信用-</source>
        <translation>Credit-</translation>
    </message>
    <message>
        <source>大单</source>
        <translation>Large </translation>
    </message>
    <message>
        <source>普通买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>融资买入</source>
        <translation>Margin buy</translation>
    </message>
    <message>
        <source>买券还券</source>
        <translation>Buy to return</translation>
    </message>
    <message>
        <source>普通卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>卖券还款</source>
        <translation>Sell to repay</translation>
    </message>
    <message>
        <source>融券卖出</source>
        <translation>Short sell</translation>
    </message>
    <message>
        <source>单击以切换买卖</source>
        <translation>Click to switch buy/sell</translation>
    </message>
    <message>
        <source>单击以了解更多交易规则</source>
        <translation>Click to learn more about the trading rules</translation>
    </message>
    <message>
        <source>Tevra学堂</source>
        <translation>Tevra School</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Orvex::CPTDynPanel</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>成交量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>成交额</source>
        <translation>Turnover</translation>
    </message>
    <message>
        <source>现价</source>
        <translation>Now Price</translation>
    </message>
    <message>
        <source>均价</source>
        <translation>Average Price</translation>
    </message>
    <message>
        <source>涨跌</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>涨幅</source>
        <translation>%Chg</translation>
    </message>
    <message>
        <source>量比</source>
        <translation>Volume Ratio</translation>
    </message>
    <message>
        <source>多空</source>
        <translation>Long-Short</translation>
    </message>
    <message>
        <source>买卖力道</source>
        <translation>Trading Power</translation>
    </message>
    <message>
        <source>涨跌率</source>
        <translation>Change Rate</translation>
    </message>
    <message>
        <source>委买</source>
        <translation>Buy Volume</translation>
    </message>
    <message>
        <source>涨家</source>
        <translation>Up Count</translation>
    </message>
    <message>
        <source>委卖</source>
        <translation>Bid Volume</translation>
    </message>
    <message>
        <source>跌家</source>
        <translation>Down Count</translation>
    </message>
    <message>
        <source>订货量</source>
        <translation>Amount</translation>
    </message>
</context>
</TS>

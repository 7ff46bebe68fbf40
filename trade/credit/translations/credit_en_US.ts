<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>普通买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>普通卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>融资买入</source>
        <translation>Margin Buy</translation>
    </message>
    <message>
        <source>卖券还款</source>
        <translation>Sell to Repay</translation>
    </message>
    <message>
        <source>买券还券</source>
        <translation>Buy to Return</translation>
    </message>
    <message>
        <source>融券卖出</source>
        <translation>Short Sell</translation>
    </message>
    <message>
        <source>当日委托(信用)</source>
        <translation>Today's Orders (Credit)</translation>
    </message>
    <message>
        <source>持仓(信用)</source>
        <translation>Positions (Credit)</translation>
    </message>
    <message>
        <source>当日成交(信用)</source>
        <translation>Today's Trades (Credit)</translation>
    </message>
    <message>
        <source>交割单(信用)</source>
        <translation>Delivery Statement (Credit)</translation>
    </message>
    <message>
        <source>保证金</source>
        <translation>Margin</translation>
    </message>
</context>
<context>
    <name>CPlaceholderPage</name>
    <message>
        <source>页面类型</source>
        <translation>Page type</translation>
    </message>
    <message>
        <source>客户号</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>最近消息</source>
        <translation>Last message</translation>
    </message>
    <message>
        <source>(此页面尚未提供)</source>
        <translation>(page not available yet)</translation>
    </message>
</context>
<context>
    <name>CreditFunc</name>
    <message>
        <source>未知类型：</source>
        <translation>Unknown type: </translation>
    </message>
</context>
<context>
    <name>XLineEdit</name>
    <message>
        <source>未找到匹配项</source>
        <translation>No match found</translation>
    </message>
</context>
</TS>

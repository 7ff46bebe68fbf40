<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CTradeTodayView</name>
    <message>
        <source>信用-当日成交</source>
        <translation>Credit - Today's Trades</translation>
    </message>
</context>
<context>
    <name>CQueryTradeInfoView</name>
    <message>
        <source>查询结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>持仓</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>委托</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>成交</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>请求超时，请重试...</source>
        <translation>Request timed out, please retry...</translation>
    </message>
    <message>
        <source>正在查询...</source>
        <translation>Querying...</translation>
    </message>
    <message>
        <source>查询结果 共「%1」条记录</source>
        <translation>Results: %1 records</translation>
    </message>
</context>
</TS>

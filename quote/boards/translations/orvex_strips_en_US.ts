<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Orvex::CPTRanking</name>
    <message>
        <source>沪深A股</source>
        <translation>All CN Board</translation>
    </message>
    <message>
        <source>沪A综合</source>
        <translation>SH Board</translation>
    </message>
    <message>
        <source>深A综合</source>
        <translation>SZ Board</translation>
    </message>
    <message>
        <source>创业综合</source>
        <translation>GEM</translation>
    </message>
    <message>
        <source>今日涨幅排名</source>
        <translation>Today's Raise Ranking</translation>
    </message>
    <message>
        <source>今日跌幅排名</source>
        <translation>Today's Fall Ranking</translation>
    </message>
    <message>
        <source>今日振幅排名</source>
        <translation>Today's Amplitude Ranking</translation>
    </message>
    <message>
        <source>5分钟涨速排名</source>
        <translation>5min Raise Ranking</translation>
    </message>
    <message>
        <source>5分钟跌速排名</source>
        <translation>5min Fall Ranking</translation>
    </message>
    <message>
        <source>今日量比排名</source>
        <translation>Today's %Volume Ranking</translation>
    </message>
    <message>
        <source>今日委比前%1名</source>
        <translation>Today's Bid/Ask Ratio Top %1</translation>
    </message>
    <message>
        <source>今日委比后%1名</source>
        <translation>Today's Bid/Ask Ratio Bottom %1</translation>
    </message>
    <message>
        <source>今日成交额排名</source>
        <translation>Today's Turnover Ranking</translation>
    </message>
</context>
<context>
    <name>Orvex::CPTSmallPK</name>
    <message>
        <source>买</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>卖</source>
        <translation>Sell</translation>
    </message>
</context>
<context>
    <name>Orvex::CPTHKPanel</name>
    <message>
        <source>开盘价</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>最高价</source>
        <translation>High</translation>
    </message>
    <message>
        <source>最低价</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>收盘价</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>成交量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>成交额</source>
        <translation>Amount</translation>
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
        <source>振幅</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>换手率</source>
        <translation>Turnover</translation>
    </message>
    <message>
        <source>市盈率</source>
        <translation>P/E</translation>
    </message>
    <message>
        <source>总股本</source>
        <translation>Total Shares</translation>
    </message>
    <message>
        <source>流通股</source>
        <translation>Float Shares</translation>
    </message>
    <message>
        <source>涨家数</source>
        <translation>Advancers</translation>
    </message>
    <message>
        <source>跌家数</source>
        <translation>Decliners</translation>
    </message>
</context>
</TS>

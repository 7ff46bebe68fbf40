<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Orvex::CPTPKPanel</name>
    <message>
        <source>现价</source>
        <translation>Newest</translation>
    </message>
    <message>
        <source>今开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>涨跌</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>涨幅</source>
        <translation>%Chg</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>总量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>量比</source>
        <translation>%Volume</translation>
    </message>
    <message>
        <source>外盘</source>
        <translation>Bid</translation>
    </message>
    <message>
        <source>内盘</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>换手</source>
        <translation>%Turnover</translation>
    </message>
    <message>
        <source>股本</source>
        <translation>Shares</translation>
    </message>
    <message>
        <source>净资</source>
        <translation>Net Assets</translation>
    </message>
    <message>
        <source>流通</source>
        <translation>Float Cap</translation>
    </message>
    <message>
        <source>收益</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>收益㈠</source>
        <translation>Profit(1)</translation>
    </message>
    <message>
        <source>收益㈡</source>
        <translation>Profit(2)</translation>
    </message>
    <message>
        <source>收益㈢</source>
        <translation>Profit(3)</translation>
    </message>
    <message>
        <source>收益㈣</source>
        <translation>Profit(4)</translation>
    </message>
    <message>
        <source>PE(动)</source>
        <translation>P/E(TTM)</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>最新</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>开盘</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>振幅</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>总手</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Turnover</translation>
    </message>
    <message>
        <source>换手(实)</source>
        <translation>%Turnover</translation>
    </message>
    <message>
        <source>市盈(静)</source>
        <translation>P/E(Static)</translation>
    </message>
    <message>
        <source>市盈(动)</source>
        <translation>P/E(TTM)</translation>
    </message>
    <message>
        <source>总值</source>
        <translation>Market Cap</translation>
    </message>
    <message>
        <source>涨停</source>
        <translation>Limit High</translation>
    </message>
    <message>
        <source>跌停</source>
        <translation>Limit Down</translation>
    </message>
    <message>
        <source>均价</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>现手</source>
        <translation>Now Volume</translation>
    </message>
    <message>
        <source>总额</source>
        <translation>Turnover</translation>
    </message>
    <message>
        <source>市盈</source>
        <translation>P/E</translation>
    </message>
    <message>
        <source>市净</source>
        <translation>P/B</translation>
    </message>
    <message>
        <source>最高:</source>
        <translation>High:</translation>
    </message>
    <message>
        <source>今开:</source>
        <translation>Open:</translation>
    </message>
    <message>
        <source>总量:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>最低:</source>
        <translation>Low:</translation>
    </message>
    <message>
        <source>昨结:</source>
        <translation>Prev.Settle:</translation>
    </message>
    <message>
        <source>总额:</source>
        <translation>Turnover:</translation>
    </message>
    <message>
        <source>持仓量:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>外盘:</source>
        <translation>Bid:</translation>
    </message>
    <message>
        <source>内盘:</source>
        <translation>Ask:</translation>
    </message>
    <message>
        <source>最新指数</source>
        <translation>Newest</translation>
    </message>
    <message>
        <source>今日开盘</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>指数昨收</source>
        <translation>Prev.Close</translation>
    </message>
    <message>
        <source>指数涨跌</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>指数涨幅</source>
        <translation>%Chg</translation>
    </message>
    <message>
        <source>指数振幅</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>总成交量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>总成交额</source>
        <translation>Turnover</translation>
    </message>
    <message>
        <source>最高指数</source>
        <translation>High</translation>
    </message>
    <message>
        <source>最低指数</source>
        <translation>Low</translation>
    </message>
</context>
<context>
    <name>Orvex::CPTMMPanel</name>
    <message>
        <source>委比:</source>
        <translation>Ratio:</translation>
    </message>
    <message>
        <source>委差:</source>
        <translation>Diff:</translation>
    </message>
    <message>
        <source>委比: </source>
        <translation>Ratio: </translation>
    </message>
    <message>
        <source>委差: </source>
        <translation>Diff: </translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>卖
 
盘</source>
        <translation>A
S
K</translation>
    </message>
    <message>
        <source>买
 
盘</source>
        <translation>B
I
D</translation>
    </message>
    <message>
        <source>卖一</source>
        <translation>Ask 1</translation>
    </message>
    <message>
        <source>卖二</source>
        <translation>Ask 2</translation>
    </message>
    <message>
        <source>卖三</source>
        <translation>Ask 3</translation>
    </message>
    <message>
        <source>卖四</source>
        <translation>Ask 4</translation>
    </message>
    <message>
        <source>卖五</source>
        <translation>Ask 5</translation>
    </message>
    <message>
        <source>买一</source>
        <translation>Bid 1</translation>
    </message>
    <message>
        <source>买二</source>
        <translation>Bid 2</translation>
    </message>
    <message>
        <source>买三</source>
        <translation>Bid 3</translation>
    </message>
    <message>
        <source>买四</source>
        <translation>Bid 4</translation>
    </message>
    <message>
        <source>买五</source>
        <translation>Bid 5</translation>
    </message>
    <message>
        <source>盘口</source>
        <translation>Order book</translation>
    </message>
    <message>
        <source>委卖%1</source>
        <translation>Ask %1</translation>
    </message>
    <message>
        <source>委买%1</source>
        <translation>Bid %1</translation>
    </message>
    <message>
        <source>总卖: %1档</source>
        <translation>Ask levels: %1</translation>
    </message>
    <message>
        <source>总买: %1档</source>
        <translation>Bid levels: %1</translation>
    </message>
    <message>
        <source>卖%1</source>
        <translation>A%1</translation>
    </message>
    <message>
        <source>买%1</source>
        <translation>B%1</translation>
    </message>
    <message>
        <source>卖均: </source>
        <translation>Avg ask: </translation>
    </message>
    <message>
        <source>买均: </source>
        <translation>Avg bid: </translation>
    </message>
    <message>
        <source>总卖:</source>
        <translation>Total ask:</translation>
    </message>
    <message>
        <source>总买:</source>
        <translation>Total bid:</translation>
    </message>
    <message>
        <source>总笔 %1</source>
        <translation>Orders %1</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>闪电买入</source>
        <translation>Quick buy</translation>
    </message>
    <message>
        <source>闪电卖出</source>
        <translation>Quick sell</translation>
    </message>
    <message>
        <source>所属板块</source>
        <translation>Blocks of the stock</translation>
    </message>
    <message>
        <source>加入到板块</source>
        <translation>Add to block</translation>
    </message>
    <message>
        <source>从板块中删除</source>
        <translation>Remove from block</translation>
    </message>
    <message>
        <source>加入到自选股</source>
        <translation>Add to watch list</translation>
    </message>
    <message>
        <source>从自选股中删除</source>
        <translation>Remove from watch list</translation>
    </message>
</context>
</TS>

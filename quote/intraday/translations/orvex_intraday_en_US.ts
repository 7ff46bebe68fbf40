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
    <message>
        <source>叠加品种时不能画线!</source>
        <translation>You cannot draw lines when superimposing!</translation>
    </message>
    <message>
        <source>闪电买入</source>
        <translation>Quick Buy</translation>
    </message>
    <message>
        <source>闪电卖出</source>
        <translation>Quick Sell</translation>
    </message>
    <message>
        <source>多日分时图</source>
        <translation>Multi-day Chart</translation>
    </message>
    <message>
        <source>当日分时</source>
        <translation>Time Frame</translation>
    </message>
    <message>
        <source>最近%1日</source>
        <translation>Last %1 day(s)</translation>
    </message>
    <message>
        <source>品种叠加</source>
        <translation>Supperpostion</translation>
    </message>
    <message>
        <source>删除叠加</source>
        <translation>Delete the supperpostion</translation>
    </message>
    <message>
        <source>所属板块</source>
        <translation>Belongs to</translation>
    </message>
    <message>
        <source>叠加品种个数已达到上限!</source>
        <translation>The number of superposition has reached the limit!</translation>
    </message>
    <message>
        <source>历史分时图不允许叠加</source>
        <translation>Cannot superposition on history</translation>
    </message>
    <message>
        <source>多日分时图不允许叠加</source>
        <translation>Cannot superposition on multi-day chart</translation>
    </message>
    <message>
        <source>不同市场的品种不能叠加</source>
        <translation>Cannot superposition different market stocks</translation>
    </message>
    <message>
        <source>分时</source>
        <translation>Time Frame</translation>
    </message>
    <message>
        <source>日K</source>
        <translation>1day</translation>
    </message>
    <message>
        <source>+自选</source>
        <translation>+Watchlists</translation>
    </message>
    <message>
        <source>-自选</source>
        <translation>-Watchlists</translation>
    </message>
    <message>
        <source>品种叠加▼</source>
        <translation>Supperpostion▼</translation>
    </message>
    <message>
        <source>集合竞价</source>
        <translation>Auction</translation>
    </message>
</context>
</TS>

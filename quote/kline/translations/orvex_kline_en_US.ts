<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Orvex::CDrawTradeDlg</name>
    <message><source>画图交易</source><translation>Chart Trade</translation></message>
    <message><source>证券名称</source><translation>Security</translation></message>
    <message><source>画   线</source><translation>Line</translation></message>
    <message><source>选择</source><translation>Select</translation></message>
    <message><source>限价委托</source><translation>Limit order</translation></message>
    <message><source>对方最优价格</source><translation>Best opposite price</translation></message>
    <message><source>本方最优价格</source><translation>Best own-side price</translation></message>
    <message><source>即成剩余撤销</source><translation>Immediate or cancel</translation></message>
    <message><source>五档即成剩撤</source><translation>Five levels, rest cancelled</translation></message>
    <message><source>全额成交或撤销</source><translation>Fill or kill</translation></message>
    <message><source>委托价格</source><translation>Order price</translation></message>
    <message><source>元</source><translation>CNY</translation></message>
    <message><source>委托数量</source><translation>Quantity</translation></message>
    <message><source>取消</source><translation>Cancel</translation></message>
    <message><source>确认</source><translation>OK</translation></message>
    <message><source>画图止盈</source><translation>Take-profit line</translation></message>
    <message><source>画图止损</source><translation>Stop-loss line</translation></message>
    <message><source>上破买入</source><translation>Break-up buy</translation></message>
    <message><source>下破卖出</source><translation>Break-down sell</translation></message>
    <message><source>   是否确认添加?</source><translation>   Add this line?</translation></message>
</context>
<context>
    <name>Orvex::CPTChart</name>
    <message><source>止盈</source><translation>T/P</translation></message>
    <message><source>止损</source><translation>S/L</translation></message>
    <message><source>上破买</source><translation>Buy up</translation></message>
    <message><source>下破卖</source><translation>Sell dn</translation></message>
    <message><source>坐标</source><translation>Position</translation></message>
    <message><source>正在初始化...!</source><translation>Initialising...!</translation></message>
    <message><source>是否删除交易线?</source><translation>Delete the trade line?</translation></message>
    <message><source>设置会触发交易,是否继续修改参数?</source><translation>This setting will trigger a trade. Keep the change?</translation></message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CommonTradeModel</name>
    <message>
        <source>沪A</source>
        <translation>SH A</translation>
    </message>
    <message>
        <source>深A</source>
        <translation>SZ A</translation>
    </message>
    <message>
        <source>沪港通市场</source>
        <translation>SH-HK Connect</translation>
    </message>
    <message>
        <source>特别转让</source>
        <translation>Special Transfer</translation>
    </message>
    <message>
        <source>沪B</source>
        <translation>SH B</translation>
    </message>
    <message>
        <source>深B</source>
        <translation>SZ B</translation>
    </message>
    <message>
        <source>开放式基金</source>
        <translation>Open-end Fund</translation>
    </message>
    <message>
        <source>OTC市场</source>
        <translation>OTC Market</translation>
    </message>
    <message>
        <source>市场类型解析错误</source>
        <translation>Unknown Market</translation>
    </message>
    <message>
        <source>人民币</source>
        <translation>RMB</translation>
    </message>
    <message>
        <source>美元</source>
        <translation>USD</translation>
    </message>
    <message>
        <source>港币</source>
        <translation>HKD</translation>
    </message>
    <message>
        <source>未知货币</source>
        <translation>Unknown Currency</translation>
    </message>
    <message>
        <source>未报</source>
        <translation>Not Reported</translation>
    </message>
    <message>
        <source>正报</source>
        <translation>Reporting</translation>
    </message>
    <message>
        <source>已报</source>
        <translation>Reported</translation>
    </message>
    <message>
        <source>已报待撤</source>
        <translation>Reported, Cancel Pending</translation>
    </message>
    <message>
        <source>部成待撤</source>
        <translation>Partly Filled, Cancel Pending</translation>
    </message>
    <message>
        <source>部撤</source>
        <translation>Partly Cancelled</translation>
    </message>
    <message>
        <source>已撤</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>部成</source>
        <translation>Partly Filled</translation>
    </message>
    <message>
        <source>已成</source>
        <translation>Filled</translation>
    </message>
    <message>
        <source>废单</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>待报</source>
        <translation>To Be Reported</translation>
    </message>
    <message>
        <source>大宗未报</source>
        <translation>Block Not Reported</translation>
    </message>
    <message>
        <source>大宗已报</source>
        <translation>Block Reported</translation>
    </message>
    <message>
        <source>大宗已撤</source>
        <translation>Block Cancelled</translation>
    </message>
    <message>
        <source>大宗作废</source>
        <translation>Block Void</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>固收未报</source>
        <translation>Fixed Income Not Reported</translation>
    </message>
    <message>
        <source>固收正报</source>
        <translation>Fixed Income Reporting</translation>
    </message>
    <message>
        <source>固收已报</source>
        <translation>Fixed Income Reported</translation>
    </message>
    <message>
        <source>固收已成</source>
        <translation>Fixed Income Filled</translation>
    </message>
    <message>
        <source>固收待撤</source>
        <translation>Fixed Income Cancel Pending</translation>
    </message>
    <message>
        <source>固收已撤</source>
        <translation>Fixed Income Cancelled</translation>
    </message>
    <message>
        <source>固收废单</source>
        <translation>Fixed Income Rejected</translation>
    </message>
    <message>
        <source>委托状态解析错误</source>
        <translation>Unknown Order Status</translation>
    </message>
    <message>
        <source>成交</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>允许</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>不允许</source>
        <translation>Not Allowed</translation>
    </message>
    <message>
        <source>普通买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>融资买入</source>
        <translation>Margin Buy</translation>
    </message>
    <message>
        <source>普通卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>融券卖出</source>
        <translation>Short Sell</translation>
    </message>
    <message>
        <source>买券还券</source>
        <translation>Buy to Return</translation>
    </message>
    <message>
        <source>现券还券</source>
        <translation>Return Securities</translation>
    </message>
    <message>
        <source>余券划转</source>
        <translation>Surplus Transfer</translation>
    </message>
    <message>
        <source>担保物转入</source>
        <translation>Collateral In</translation>
    </message>
    <message>
        <source>担保物转出</source>
        <translation>Collateral Out</translation>
    </message>
    <message>
        <source>追加融资平仓</source>
        <translation>Margin Call Close (Financing)</translation>
    </message>
    <message>
        <source>追加融券平仓</source>
        <translation>Margin Call Close (Lending)</translation>
    </message>
    <message>
        <source>清偿融资平仓</source>
        <translation>Settlement Close (Financing)</translation>
    </message>
    <message>
        <source>清偿融券平仓</source>
        <translation>Settlement Close (Lending)</translation>
    </message>
    <message>
        <source>合约融资平仓</source>
        <translation>Contract Close (Financing)</translation>
    </message>
    <message>
        <source>合约融券平仓</source>
        <translation>Contract Close (Lending)</translation>
    </message>
    <message>
        <source>追加强制卖出</source>
        <translation>Margin Call Forced Sale</translation>
    </message>
    <message>
        <source>清偿强制卖出</source>
        <translation>Settlement Forced Sale</translation>
    </message>
    <message>
        <source>合约强制卖出</source>
        <translation>Contract Forced Sale</translation>
    </message>
    <message>
        <source>清偿现券还券</source>
        <translation>Settlement Return of Securities</translation>
    </message>
    <message>
        <source>合约现券还券</source>
        <translation>Contract Return of Securities</translation>
    </message>
    <message>
        <source>卖券还款</source>
        <translation>Sell to Repay</translation>
    </message>
    <message>
        <source>普通成交</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>撤单成交</source>
        <translation>Cancel Trade</translation>
    </message>
    <message>
        <source>内部撤单</source>
        <translation>Internal Cancel</translation>
    </message>
    <message>
        <source>撤单废单</source>
        <translation>Cancel Rejected</translation>
    </message>
</context>
<context>
    <name>CreditFunc</name>
    <message>
        <source>买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>对手方最优买入</source>
        <translation>Buy at Best Opposite Price</translation>
    </message>
    <message>
        <source>对手方最优卖出</source>
        <translation>Sell at Best Opposite Price</translation>
    </message>
    <message>
        <source>本方最优买入</source>
        <translation>Buy at Best Own Price</translation>
    </message>
    <message>
        <source>本方最优卖出</source>
        <translation>Sell at Best Own Price</translation>
    </message>
    <message>
        <source>五档即成剩撤买入</source>
        <translation>Buy, Best Five Fill and Cancel</translation>
    </message>
    <message>
        <source>五档即成剩撤卖出</source>
        <translation>Sell, Best Five Fill and Cancel</translation>
    </message>
    <message>
        <source>即成剩撤买入</source>
        <translation>Buy, Fill and Cancel</translation>
    </message>
    <message>
        <source>即成剩撤卖出</source>
        <translation>Sell, Fill and Cancel</translation>
    </message>
    <message>
        <source>全额成交或撤销买入</source>
        <translation>Buy, Fill or Kill</translation>
    </message>
    <message>
        <source>全额成交或撤销卖出</source>
        <translation>Sell, Fill or Kill</translation>
    </message>
    <message>
        <source>五档即成转限价买入</source>
        <translation>Buy, Best Five Fill then Limit</translation>
    </message>
    <message>
        <source>五档即成转限价卖出</source>
        <translation>Sell, Best Five Fill then Limit</translation>
    </message>
    <message>
        <source>盘后定价买入</source>
        <translation>After-Hours Fixed-Price Buy</translation>
    </message>
    <message>
        <source>盘后定价卖出</source>
        <translation>After-Hours Fixed-Price Sell</translation>
    </message>
    <message>
        <source>现券还券</source>
        <translation>Return Securities</translation>
    </message>
    <message>
        <source>担保品划出</source>
        <translation>Collateral Out</translation>
    </message>
    <message>
        <source>担保品划入</source>
        <translation>Collateral In</translation>
    </message>
</context>
<context>
    <name>CZoCaptionBar</name>
    <message>
        <source>(信)</source>
        <translation>(Credit)</translation>
    </message>
    <message>
        <source>添加用户</source>
        <translation>Add Account</translation>
    </message>
</context>
<context>
    <name>CZoDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请求失败!</source>
        <translation>The request failed!</translation>
    </message>
</context>
<context>
    <name>CTradeMessageBox</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>详细信息如下：</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>笔</source>
        <translation> items</translation>
    </message>
    <message>
        <source>第%1笔：</source>
        <translation>Item %1: </translation>
    </message>
    <message>
        <source>展开查看详情</source>
        <translation>Show the details</translation>
    </message>
</context>
<context>
    <name>CCreditCaption</name>
    <message>
        <source>查询结果 --</source>
        <translation>Result --</translation>
    </message>
    <message>
        <source>正在查询...</source>
        <translation>Querying...</translation>
    </message>
    <message>
        <source>请求超时...</source>
        <translation>The request timed out...</translation>
    </message>
    <message>
        <source>查询结果：共「%1」条记录</source>
        <translation>Result: %1 records</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>ComDataModel</name>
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
    <name>CEntrustTodayView</name>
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
    <name>CommonDateQueryModel</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>开始日期不能大于结束日期！</source>
        <translation>The start date cannot be after the end date!</translation>
    </message>
</context>
<context>
    <name>XSelectDialog</name>
    <message>
        <source>选择证券代码</source>
        <translation>Choose the Security</translation>
    </message>
    <message>
        <source>您输入的代码与其他证券重复，请您选择要操作的证券名称和市场：</source>
        <translation>The code you typed belongs to several securities; choose the security and market:</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请选择一个股票代码</source>
        <translation>Please choose a security</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>XTableModel</name>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>csv files(*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>CEntrustView</name>
    <message>
        <source>
尊敬的客户，本笔委托将自动转成卖券还款，所得价款将优先偿还所卖证券的融资负债，是否确定？</source>
        <translation>
Dear customer, this order becomes a sale to repay: its proceeds first repay the financing debt of the securities sold. Go ahead?</translation>
    </message>
    <message>
        <source>
尊敬的客户，本笔委托将自动转成卖券还款，所得价款将全部优先偿还你的融资负债，是否确定？</source>
        <translation>
Dear customer, this order becomes a sale to repay: all of its proceeds first repay your financing debt. Go ahead?</translation>
    </message>
    <message>
        <source>操作类别：%1
股票代码：%2 %3
委托数量：%4 %5
委托价格：%6 元
委托金额：约 %7 元</source>
        <translation>Operation: %1
Code: %2 %3
Quantity: %4 %5
Price: %6 CNY
Amount: about %7 CNY</translation>
    </message>
    <message>
        <source>操作类别：%1
股票代码：%2 %3
委托数量：%4 %5
委托价格类型：%6
</source>
        <translation>Operation: %1
Code: %2 %3
Quantity: %4 %5
Price type: %6
</translation>
    </message>
    <message>
        <source>
小提示:
若您委托价格高于今日收盘价，可能产生废单。</source>
        <translation>
Note:
An order priced above today's close may be rejected.</translation>
    </message>
    <message>
        <source>
小提示:
若您委托价格低于今日收盘价，可能产生废单。</source>
        <translation>
Note:
An order priced below today's close may be rejected.</translation>
    </message>
    <message>
        <source>%1不能小于%2且不能大于%3</source>
        <translation>%1 must be at least %2 and at most %3</translation>
    </message>
    <message>
        <source>%1不能小于%2</source>
        <translation>%1 must be at least %2</translation>
    </message>
    <message>
        <source>该种类股票大单委托%1不能小于%2且不能大于%3</source>
        <translation>For this kind of security a large order's %1 must be at least %2 and at most %3</translation>
    </message>
    <message>
        <source>该种类股票大单委托%1不能小于%2</source>
        <translation>For this kind of security a large order's %1 must be at least %2</translation>
    </message>
    <message>
        <source>该种类股票大单委托%1必须为%2的整数倍</source>
        <translation>For this kind of security a large order's %1 must be a multiple of %2</translation>
    </message>
    <message>
        <source>股票代码：%1 %2
委托数量：%3 %4
委托价格：%5 
委托金额：约 %6 元
拆单策略：%7 
</source>
        <translation>Code: %1 %2
Quantity: %3 %4
Price: %5 
Amount: about %6 CNY
Splitting: %7 
</translation>
    </message>
    <message>
        <source>数量区间：[%1, %2]
</source>
        <translation>Quantity range: [%1, %2]
</translation>
    </message>
    <message>
        <source>委托笔数：%1
最后一笔委托数：%2

您是否确定以上批量买入委托？</source>
        <translation>Orders: %1
Quantity of the last order: %2

Place the batch buy above?</translation>
    </message>
    <message>
        <source>委托笔数： </source>
        <translation>Orders: </translation>
    </message>
    <message>
        <source>最后一笔委托数：</source>
        <translation>Quantity of the last order: </translation>
    </message>
    <message>
        <source>您是否确定以上批量卖出委托？</source>
        <translation>Place the batch sell above?</translation>
    </message>
    <message>
        <source>普通</source>
        <translation>Ordinary</translation>
    </message>
</context>
<context>
    <name>CreditRefusal</name>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>（错误代码：%1）</source>
        <translation> (error code %1)</translation>
    </message>
</context>
</TS>

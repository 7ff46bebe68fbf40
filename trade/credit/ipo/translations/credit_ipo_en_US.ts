<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CNewStock</name>
    <message>
        <source>新股申购</source>
        <translation>IPO Subscription</translation>
    </message>
    <message>
        <source>今日申购</source>
        <translation>Today's Subscription</translation>
    </message>
    <message>
        <source>额度：</source>
        <translation>Quota:</translation>
    </message>
    <message>
        <source>沪</source>
        <translation>SH</translation>
    </message>
    <message>
        <source>深</source>
        <translation>SZ</translation>
    </message>
    <message>
        <source>科</source>
        <translation>STAR</translation>
    </message>
    <message>
        <source>代码:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>价格:</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>最大可申购</source>
        <translation>Max purchasable</translation>
    </message>
    <message>
        <source>数量：</source>
        <translation>Qty:</translation>
    </message>
    <message>
        <source>0股</source>
        <translation>0 shares</translation>
    </message>
    <message>
        <source>申购</source>
        <translation>Subscribe</translation>
    </message>
    <message>
        <source>批量申购</source>
        <translation>Batch Subscribe</translation>
    </message>
    <message>
        <source>起始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>今日新股</source>
        <translation>Today's IPOs</translation>
    </message>
    <message>
        <source>配号查询</source>
        <translation>Allotment Numbers</translation>
    </message>
    <message>
        <source>中签查询</source>
        <translation>Winning Results</translation>
    </message>
    <message>
        <source>已申购</source>
        <translation>Subscribed</translation>
    </message>
    <message>
        <source>未申购</source>
        <translation>Not subscribed</translation>
    </message>
    <message>
        <source>股票</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source> 股</source>
        <translation> shares</translation>
    </message>
    <message>
        <source>(深CDR)</source>
        <translation>(SZ CDR)</translation>
    </message>
    <message>
        <source>(创)</source>
        <translation>(ChiNext)</translation>
    </message>
    <message>
        <source>(科)</source>
        <translation>(STAR)</translation>
    </message>
    <message>
        <source>(科CDR)</source>
        <translation>(STAR CDR)</translation>
    </message>
    <message>
        <source>(创CDR)</source>
        <translation>(ChiNext CDR)</translation>
    </message>
    <message>
        <source>(创企)</source>
        <translation>(ChiNext Ent.)</translation>
    </message>
    <message>
        <source>(深)</source>
        <translation>(SZ)</translation>
    </message>
    <message>
        <source>(沪)</source>
        <translation>(SH)</translation>
    </message>
    <message>
        <source>目前已盈利</source>
        <translation>Profitable</translation>
    </message>
    <message>
        <source>目前未盈利</source>
        <translation>Not yet profitable</translation>
    </message>
    <message>
        <source>不存在投票权差异</source>
        <translation>No weighted voting rights</translation>
    </message>
    <message>
        <source>存在投票权差异</source>
        <translation>Weighted voting rights</translation>
    </message>
    <message>
        <source>不具有协议控制架构</source>
        <translation>No VIE structure</translation>
    </message>
    <message>
        <source>具有协议控制架构</source>
        <translation>VIE structure</translation>
    </message>
    <message>
        <source>非注册制</source>
        <translation>Approval-based</translation>
    </message>
    <message>
        <source>注册制</source>
        <translation>Registration-based</translation>
    </message>
    <message>
        <source>请求超时</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>新股</source>
        <translation>IPO</translation>
    </message>
    <message>
        <source>您输入的申购代码无效,请点右侧列表申购按钮直接申购。

如果确认申购代码无误,也可在股票买入菜单直接申购。</source>
        <translation>The subscription code you entered is invalid. Please use the Subscribe button in the list on the right.

If the code is correct, you can also subscribe from the stock buy menu.</translation>
    </message>
    <message>
        <source>请选择您需要申购的新股</source>
        <translation>Please choose the IPO to subscribe to</translation>
    </message>
    <message>
        <source>申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。
您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终清算时再次
扣款中签余额。</source>
        <translation>After a winning allotment the amount is frozen at the start of the payment day.
You may release it during the payment day; the system will deduct
the winning amount again at the day-end settlement.</translation>
    </message>
    <message>
        <source>
您申购的新股包含科创板标的，请注意投资风险</source>
        <translation>
Your subscription includes STAR Market issues; please mind the investment risk</translation>
    </message>
    <message>
        <source>
您申购的新股包含注册制创业板标的，请注意投资风险</source>
        <translation>
Your subscription includes registration-based ChiNext issues; please mind the investment risk</translation>
    </message>
    <message>
        <source>操作类别：%1
股票名称：%2
委托价格：%3
委托数量：%4

小提示：%5
</source>
        <translation>Operation: %1
Stock: %2
Price: %3
Quantity: %4

Note: %5
</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>委托</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>委托应答</source>
        <translation>Order Reply</translation>
    </message>
    <message>
        <source>委托成功,委托序号:</source>
        <translation>Order placed, order number: </translation>
    </message>
    <message>
        <source>查询结果: 共「%1」条记录</source>
        <translation>Result: %1 records</translation>
    </message>
    <message>
        <source>正在查询...</source>
        <translation>Querying...</translation>
    </message>
    <message>
        <source>请求失败，请重试！</source>
        <translation>Request failed, please try again!</translation>
    </message>
    <message>
        <source>开始时间大于结束时间!</source>
        <translation>The start date is after the end date!</translation>
    </message>
    <message>
        <source>Tevra学堂</source>
        <translation>Tevra Academy</translation>
    </message>
    <message>
        <source>一键批量申购新股</source>
        <translation>One-click Batch IPO Subscription</translation>
    </message>
    <message>
        <source>批量委托应答</source>
        <translation>Batch Order Reply</translation>
    </message>
    <message>
        <source>新股申购成功数：%1,失败数:0
全部委托成功

委托结果情况当日委托中查看</source>
        <translation>IPO orders placed: %1, failed: 0
All orders placed

See today's orders for the results</translation>
    </message>
    <message>
        <source>新股申购成功数：%1,失败数: %2
最后一笔错误信息:
%3

委托结果情况当日委托中查看</source>
        <translation>IPO orders placed: %1, failed: %2
Last error:
%3

See today's orders for the results</translation>
    </message>
    <message>
        <source>申购失败</source>
        <translation>Subscription failed</translation>
    </message>
    <message>
        <source>批量申购失败</source>
        <translation>Batch subscription failed</translation>
    </message>
</context>
<context>
    <name>CNewStockWidget</name>
    <message>
        <source>额度：</source>
        <translation>Quota:</translation>
    </message>
    <message>
        <source>沪</source>
        <translation>SH</translation>
    </message>
    <message>
        <source>深</source>
        <translation>SZ</translation>
    </message>
    <message>
        <source>科</source>
        <translation>STAR</translation>
    </message>
    <message>
        <source>委托数量为最小申购单位的整数倍</source>
        <translation>The quantity must be a multiple of the minimum unit</translation>
    </message>
    <message>
        <source>全选(A)</source>
        <translation>Select All(A)</translation>
    </message>
    <message>
        <source>反选(U)</source>
        <translation>Invert(U)</translation>
    </message>
    <message>
        <source>一键申购</source>
        <translation>One-click Subscribe</translation>
    </message>
    <message>
        <source>没有时间每天打新,预约打新来帮您&gt;&gt;</source>
        <translation>No time to subscribe every day? Book your subscriptions &gt;&gt;</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>股票代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>股票名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>申购上限</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>申购价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>申购委托数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>计划申购资金量</source>
        <translation>Planned Amount</translation>
    </message>
    <message>
        <source>最小申购单位</source>
        <translation>Min Unit</translation>
    </message>
    <message>
        <source>股东账号</source>
        <translation>Holder Account</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>创</source>
        <translation>ChiNext</translation>
    </message>
    <message>
        <source>确认一键申购</source>
        <translation>Confirm One-click Subscription</translation>
    </message>
    <message>
        <source>再次确认一键申购</source>
        <translation>Confirm Again</translation>
    </message>
    <message>
        <source>请选择至少一只股票</source>
        <translation>Please choose at least one stock</translation>
    </message>
    <message>
        <source>单次批量申购笔不能超过50笔,请重新选择</source>
        <translation>At most 50 issues per batch, please choose again</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>每只股票只能成功申购一次,重复申购无效

</source>
        <translation>Each issue can be subscribed once; repeats are void

</translation>
    </message>
    <message>
        <source>小提示：申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。
您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终清算时再次
扣款中签余额。</source>
        <translation>Note: after a winning allotment the amount is frozen at the start of the payment day.
You may release it during the payment day; the system will deduct
the winning amount again at the day-end settlement.</translation>
    </message>
    <message>
        <source>是否确认申购 %1 只股票？
</source>
        <translation>Subscribe to %1 issues?
</translation>
    </message>
    <message>
        <source>小提示：您申购的新股包含注册制创业板和科创板标的，请注意投资风险</source>
        <translation>Note: your subscription includes registration-based ChiNext and STAR Market issues; please mind the investment risk</translation>
    </message>
    <message>
        <source>小提示：您申购的新股包含科创板标的，请注意投资风险</source>
        <translation>Note: your subscription includes STAR Market issues; please mind the investment risk</translation>
    </message>
    <message>
        <source>小提示：您申购的新股包含注册制创业板标的，请注意投资风险</source>
        <translation>Note: your subscription includes registration-based ChiNext issues; please mind the investment risk</translation>
    </message>
</context>
</TS>

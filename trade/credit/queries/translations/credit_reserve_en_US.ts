<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CQueryPreCreditModel</name>
    <message>
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>展期申请</source>
        <translation>Extension Application</translation>
    </message>
    <message>
        <source>请选择需要撤单的委托！</source>
        <translation>Please choose the applications to cancel!</translation>
    </message>
    <message>
        <source>展期撤单</source>
        <translation>Cancel Applications</translation>
    </message>
    <message>
        <source>确定撤销选中委托吗？</source>
        <translation>Cancel the chosen applications?</translation>
    </message>
    <message>
        <source>撤单委托发送成功，该笔委托号为：%1，具体是否撤单成功，请您随后查阅成交记录。</source>
        <translation>The cancel of application %1 was sent; please check the records later to see whether it succeeded.</translation>
    </message>
    <message>
        <source>撤单失败:%1</source>
        <translation>Cancel failed: %1</translation>
    </message>
    <message>
        <source>请求超时</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>撤单失败</source>
        <translation>Cancel failed</translation>
    </message>
</context>
<context>
    <name>CQueryReserveResultModel</name>
    <message>
        <source>展期</source>
        <translation>Extend</translation>
    </message>
    <message>
        <source>展期成功</source>
        <translation>Extension Applied</translation>
    </message>
    <message>
        <source>申请编号为</source>
        <translation>Application number </translation>
    </message>
</context>
<context>
    <name>CommonTradeModel</name>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>预约日期</source>
        <translation>Reservation Date</translation>
    </message>
    <message>
        <source>预约流水号</source>
        <translation>Reservation No.</translation>
    </message>
    <message>
        <source>客户代码</source>
        <translation>Customer Code</translation>
    </message>
    <message>
        <source>预约有效起始日期</source>
        <translation>Valid From</translation>
    </message>
    <message>
        <source>预约有效结束日期</source>
        <translation>Valid Until</translation>
    </message>
    <message>
        <source>申请融券费率(%)</source>
        <translation>Applied Lending Rate (%)</translation>
    </message>
    <message>
        <source>申请管理费率(%)</source>
        <translation>Applied Management Rate (%)</translation>
    </message>
    <message>
        <source>申请预约数量</source>
        <translation>Applied Quantity</translation>
    </message>
    <message>
        <source>审批预约数量</source>
        <translation>Approved Quantity</translation>
    </message>
    <message>
        <source>证券代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>证券名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>交易市场</source>
        <translation>Market</translation>
    </message>
    <message>
        <source>申请使用期限</source>
        <translation>Applied Term</translation>
    </message>
    <message>
        <source>审批使用期限</source>
        <translation>Approved Term</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>撤销日期</source>
        <translation>Cancel Date</translation>
    </message>
    <message>
        <source>审批状态</source>
        <translation>Approval Status</translation>
    </message>
    <message>
        <source>审批备注</source>
        <translation>Approval Remark</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>预约分配日期</source>
        <translation>Allotment Date</translation>
    </message>
    <message>
        <source>流水号</source>
        <translation>Serial No.</translation>
    </message>
    <message>
        <source>证券简称</source>
        <translation>Short Name</translation>
    </message>
    <message>
        <source>证券数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>已使用数量</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>未使用数量</source>
        <translation>Unused</translation>
    </message>
    <message>
        <source>起始日</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>归还日</source>
        <translation>Return Date</translation>
    </message>
    <message>
        <source>到期日</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>收费模式</source>
        <translation>Fee Mode</translation>
    </message>
    <message>
        <source>融券费率</source>
        <translation>Lending Rate</translation>
    </message>
    <message>
        <source>管理费率</source>
        <translation>Management Rate</translation>
    </message>
    <message>
        <source>展期申请日</source>
        <translation>Application Date</translation>
    </message>
    <message>
        <source>申请流水号</source>
        <translation>Application No.</translation>
    </message>
    <message>
        <source>申请展期到期日</source>
        <translation>Applied Due Date</translation>
    </message>
    <message>
        <source>申请展期融券费率</source>
        <translation>Applied Extension Lending Rate</translation>
    </message>
    <message>
        <source>申请展期管理费率</source>
        <translation>Applied Extension Management Rate</translation>
    </message>
    <message>
        <source>申请展期股数</source>
        <translation>Applied Extension Quantity</translation>
    </message>
    <message>
        <source>申请融券费率</source>
        <translation>Applied Lending Rate</translation>
    </message>
    <message>
        <source>申请管理费率</source>
        <translation>Applied Management Rate</translation>
    </message>
    <message>
        <source>审批批注</source>
        <translation>Approval Note</translation>
    </message>
    <message>
        <source>原融券费率</source>
        <translation>Former Lending Rate</translation>
    </message>
    <message>
        <source>原管理费率</source>
        <translation>Former Management Rate</translation>
    </message>
    <message>
        <source>原到期日</source>
        <translation>Former Due Date</translation>
    </message>
    <message>
        <source>原预约融券数量</source>
        <translation>Former Reserved Quantity</translation>
    </message>
    <message>
        <source>实际回收数量</source>
        <translation>Recovered Quantity</translation>
    </message>
    <message>
        <source>实际展期数量</source>
        <translation>Extended Quantity</translation>
    </message>
    <message>
        <source>实际展期处理</source>
        <translation>Extension Handling</translation>
    </message>
    <message>
        <source>实际展期处理日期</source>
        <translation>Extension Handling Date</translation>
    </message>
    <message>
        <source>交收日期</source>
        <translation>Settlement Date</translation>
    </message>
    <message>
        <source>委托时间</source>
        <translation>Order Time</translation>
    </message>
    <message>
        <source>交易类别</source>
        <translation>Trade Type</translation>
    </message>
    <message>
        <source>币种</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>股东代码</source>
        <translation>Holder Account</translation>
    </message>
    <message>
        <source>合同序号</source>
        <translation>Contract No.</translation>
    </message>
    <message>
        <source>委托数量</source>
        <translation>Order Quantity</translation>
    </message>
    <message>
        <source>委托价格</source>
        <translation>Order Price</translation>
    </message>
    <message>
        <source>买卖类别</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>成交时间</source>
        <translation>Trade Time</translation>
    </message>
    <message>
        <source>成交数量</source>
        <translation>Trade Quantity</translation>
    </message>
    <message>
        <source>成交价格</source>
        <translation>Trade Price</translation>
    </message>
    <message>
        <source>成交金额</source>
        <translation>Trade Amount</translation>
    </message>
    <message>
        <source>清算金额</source>
        <translation>Settled Amount</translation>
    </message>
    <message>
        <source>印花税</source>
        <translation>Stamp Duty</translation>
    </message>
    <message>
        <source>证管费</source>
        <translation>Regulatory Fee</translation>
    </message>
    <message>
        <source>经手费</source>
        <translation>Handling Fee</translation>
    </message>
    <message>
        <source>过户费</source>
        <translation>Transfer Fee</translation>
    </message>
    <message>
        <source>结算费</source>
        <translation>Settlement Fee</translation>
    </message>
    <message>
        <source>券商净佣金</source>
        <translation>Net Commission</translation>
    </message>
    <message>
        <source>规费</source>
        <translation>Levies</translation>
    </message>
    <message>
        <source>资金本次余额</source>
        <translation>Cash Balance</translation>
    </message>
    <message>
        <source>股份本次余额</source>
        <translation>Share Balance</translation>
    </message>
    <message>
        <source>委托日期</source>
        <translation>Order Date</translation>
    </message>
    <message>
        <source>冻结金额</source>
        <translation>Frozen Amount</translation>
    </message>
    <message>
        <source>撤单数量</source>
        <translation>Cancelled Quantity</translation>
    </message>
    <message>
        <source>委托状态</source>
        <translation>Order Status</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>证券余额</source>
        <translation>Share Balance</translation>
    </message>
    <message>
        <source>清算日期</source>
        <translation>Clearing Date</translation>
    </message>
    <message>
        <source>发生日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>发生时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>资金发生数</source>
        <translation>Cash Change</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Application Date</translation>
    </message>
    <message>
        <source>申请编号</source>
        <translation>Application No.</translation>
    </message>
    <message>
        <source>合约编号</source>
        <translation>Contract No.</translation>
    </message>
    <message>
        <source>合约类型</source>
        <translation>Contract Type</translation>
    </message>
    <message>
        <source>合约状态</source>
        <translation>Contract Status</translation>
    </message>
    <message>
        <source>审批意见</source>
        <translation>Approval Opinion</translation>
    </message>
    <message>
        <source>拒绝原因</source>
        <translation>Refusal Reason</translation>
    </message>
</context>
<context>
    <name>CHistoryTradeView</name>
    <message>
        <source>信用-历史成交</source>
        <translation>Credit - Trade History</translation>
    </message>
    <message>
        <source>信用-对账单</source>
        <translation>Credit - Statement</translation>
    </message>
    <message>
        <source>信用-历史委托</source>
        <translation>Credit - Order History</translation>
    </message>
    <message>
        <source>信用-交割单</source>
        <translation>Credit - Delivery Slips</translation>
    </message>
    <message>
        <source>信用-展期申请结果</source>
        <translation>Credit - Extension Results</translation>
    </message>
    <message>
        <source>信用-预约申请查询</source>
        <translation>Credit - Reservation Applications</translation>
    </message>
    <message>
        <source>信用-预约结果查询</source>
        <translation>Credit - Reservation Results</translation>
    </message>
    <message>
        <source>信用-预约展期申请查询</source>
        <translation>Credit - Reservation Extensions</translation>
    </message>
    <message>
        <source>起始日期</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>股票代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>汇总</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>批量导出</source>
        <translation>Batch Export</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全不选</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source>预约展期申请</source>
        <translation>Reservation Extension</translation>
    </message>
    <message>
        <source>证券代码：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>流水号：</source>
        <translation>Serial No.:</translation>
    </message>
    <message>
        <source>起始日：</source>
        <translation>Start Date:</translation>
    </message>
    <message>
        <source>原到期日：</source>
        <translation>Former Due Date:</translation>
    </message>
    <message>
        <source>展期期限：</source>
        <translation>Extension Days:</translation>
    </message>
    <message>
        <source>申请融券费率%：</source>
        <translation>Lending Rate %:</translation>
    </message>
    <message>
        <source>申请管理费率%：</source>
        <translation>Management Rate %:</translation>
    </message>
    <message>
        <source>需求数量：</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>展期</source>
        <translation>Extend</translation>
    </message>
    <message>
        <source>委托确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>锁券展期</source>
        <translation>Extend Locked Securities</translation>
    </message>
    <message>
        <source>是否展期预约流水号为 [%1] 的锁券？</source>
        <translation>Extend the locked securities of reservation [%1]?</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CContractListModel</name>
    <message>
        <source>融资展期</source>
        <translation>Margin Extension</translation>
    </message>
    <message>
        <source>展期</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>展期申请</source>
        <translation>Apply for Extension</translation>
    </message>
    <message>
        <source>请选择需要展期的合约！</source>
        <translation>Please choose the contracts to extend!</translation>
    </message>
    <message>
        <source>展期成功,序号为</source>
        <translation>Extended, serial number </translation>
    </message>
    <message>
        <source>展期失败</source>
        <translation>Extension failed</translation>
    </message>
</context>
<context>
    <name>CContractListView</name>
    <message>
        <source>融资情况查询</source>
        <translation>Margin Contracts</translation>
    </message>
    <message>
        <source>融券情况查询</source>
        <translation>Short-Selling Contracts</translation>
    </message>
    <message>
        <source>展期申请</source>
        <translation>Apply for Extension</translation>
    </message>
</context>
<context>
    <name>CQueryToDateCreditView</name>
    <message>
        <source>信用-预到期合约</source>
        <translation>Credit - Expiring Contracts</translation>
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
        <source>展期申请</source>
        <translation>Apply for Extension</translation>
    </message>
    <message>
        <source>提示：预到期合约是指合约到期日距今日小于或等于30天的所有合约</source>
        <translation>Note: expiring contracts are all contracts due within 30 days from today</translation>
    </message>
</context>
<context>
    <name>CQueryToDateCreditModel</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请求失败！</source>
        <translation>Request failed!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>展期申请</source>
        <translation>Apply for Extension</translation>
    </message>
    <message>
        <source>请选择需要展期的合约！</source>
        <translation>Please choose the contracts to extend!</translation>
    </message>
    <message>
        <source>展期请求发送成功,申请流水号为：</source>
        <translation>Extension request sent, application number: </translation>
    </message>
    <message>
        <source> 具体是否展期成功，请您随后查阅展期申请结果查询记录。</source>
        <translation> Please check the extension results later to see whether it was granted.</translation>
    </message>
    <message>
        <source>请求超时</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>展期结果</source>
        <translation>Extension Results</translation>
    </message>
    <message>
        <source>展期失败</source>
        <translation>Extension failed</translation>
    </message>
</context>
<context>
    <name>CommonTradeModel</name>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>发生日期</source>
        <translation>Open Date</translation>
    </message>
    <message>
        <source>币种</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>委托号</source>
        <translation>Order No.</translation>
    </message>
    <message>
        <source>合约编号</source>
        <translation>Contract No.</translation>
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
        <source>应付融资款余额</source>
        <translation>Financing Owed</translation>
    </message>
    <message>
        <source>应付融资款的当前数</source>
        <translation>Financing Owed Now</translation>
    </message>
    <message>
        <source>融资预计利息</source>
        <translation>Expected Interest</translation>
    </message>
    <message>
        <source>浮动盈亏</source>
        <translation>Floating P/L</translation>
    </message>
    <message>
        <source>盈亏成本</source>
        <translation>Cost Price</translation>
    </message>
    <message>
        <source>到期日期</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>系统日期</source>
        <translation>System Date</translation>
    </message>
    <message>
        <source>当前融资数量</source>
        <translation>Financed Quantity</translation>
    </message>
    <message>
        <source>当日归还金额</source>
        <translation>Repaid Today</translation>
    </message>
    <message>
        <source>当日归还数量</source>
        <translation>Quantity Returned Today</translation>
    </message>
    <message>
        <source>当日偿还逾期利息</source>
        <translation>Overdue Interest Repaid Today</translation>
    </message>
    <message>
        <source>当日偿还息费总额</source>
        <translation>Fees Repaid Today</translation>
    </message>
    <message>
        <source>交易市场</source>
        <translation>Market</translation>
    </message>
    <message>
        <source>股东代码</source>
        <translation>Holder Account</translation>
    </message>
    <message>
        <source>应偿还融券总数量</source>
        <translation>Quantity Owed</translation>
    </message>
    <message>
        <source>应偿还融券当前数量</source>
        <translation>Quantity Owed Now</translation>
    </message>
    <message>
        <source>最新价</source>
        <translation>Last Price</translation>
    </message>
    <message>
        <source>最新市值</source>
        <translation>Market Value</translation>
    </message>
    <message>
        <source>融券成本</source>
        <translation>Lending Cost</translation>
    </message>
    <message>
        <source>融券费用</source>
        <translation>Lending Fee</translation>
    </message>
    <message>
        <source>当日息费偿还总额</source>
        <translation>Fees Repaid Today</translation>
    </message>
    <message>
        <source>累计已释放金额</source>
        <translation>Released in Total</translation>
    </message>
    <message>
        <source>当日已释放金额</source>
        <translation>Released Today</translation>
    </message>
    <message>
        <source>合约类型</source>
        <translation>Contract Type</translation>
    </message>
    <message>
        <source>息费总和</source>
        <translation>Total Fees</translation>
    </message>
    <message>
        <source>合约状态</source>
        <translation>Contract Status</translation>
    </message>
    <message>
        <source>申请状态</source>
        <translation>Application Status</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CreditFunc</name>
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
        <translation>Unknown market type</translation>
    </message>
    <message>
        <source>空</source>
        <translation>None</translation>
    </message>
    <message>
        <source>上海</source>
        <translation>Shanghai</translation>
    </message>
    <message>
        <source>深圳</source>
        <translation>Shenzhen</translation>
    </message>
    <message>
        <source>未知类型</source>
        <translation>Unknown type </translation>
    </message>
    <message>
        <source>未审批</source>
        <translation>Not Approved</translation>
    </message>
    <message>
        <source>通过</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>拒绝</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>未申请</source>
        <translation>Not Applied</translation>
    </message>
    <message>
        <source>未偿还</source>
        <translation>Outstanding</translation>
    </message>
    <message>
        <source>已偿还</source>
        <translation>Repaid</translation>
    </message>
    <message>
        <source>到期未平仓</source>
        <translation>Due, Not Closed</translation>
    </message>
    <message>
        <source>融资合约</source>
        <translation>Financing Contract</translation>
    </message>
    <message>
        <source>融券合约</source>
        <translation>Lending Contract</translation>
    </message>
    <message>
        <source>已审批</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>暂无券源</source>
        <translation>No Securities Available</translation>
    </message>
    <message>
        <source>初始</source>
        <translation>Initial</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>Valid</translation>
    </message>
    <message>
        <source>已撤</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>退回</source>
        <translation>Returned</translation>
    </message>
    <message>
        <source>预约中</source>
        <translation>Reserving</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>浮动</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>定价</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>未处理</source>
        <translation>Unprocessed</translation>
    </message>
    <message>
        <source>已处理</source>
        <translation>Processed</translation>
    </message>
    <message>
        <source>审批同意</source>
        <translation>Approval Granted</translation>
    </message>
    <message>
        <source>审批拒绝</source>
        <translation>Approval Rejected</translation>
    </message>
    <message>
        <source>过期作废</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>分段模式</source>
        <translation>Segment Mode</translation>
    </message>
    <message>
        <source>定价模式</source>
        <translation>Fixed Price Mode</translation>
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
        <source>未知货币%1</source>
        <translation>Unknown currency %1</translation>
    </message>
    <message>
        <source>部撤</source>
        <translation>Partly Cancelled</translation>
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
        <source>部成已撤</source>
        <translation>Partly Filled, Cancelled</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>沪A</source>
        <translation>SH A</translation>
    </message>
    <message>
        <source>深A</source>
        <translation>SZ A</translation>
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
        <source>沪港通</source>
        <translation>SH-HK Connect</translation>
    </message>
    <message>
        <source>深港通</source>
        <translation>SZ-HK Connect</translation>
    </message>
    <message>
        <source>股份转让</source>
        <translation>Share Transfer</translation>
    </message>
    <message>
        <source>非交易所债券</source>
        <translation>Off-exchange Bond</translation>
    </message>
    <message>
        <source>已报</source>
        <translation>Reported</translation>
    </message>
    <message>
        <source>已撤</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>全部成交</source>
        <translation>Fully Filled</translation>
    </message>
    <message>
        <source>部分成交</source>
        <translation>Partly Filled</translation>
    </message>
    <message>
        <source>部撤</source>
        <translation>Partly Cancelled</translation>
    </message>
    <message>
        <source>废单</source>
        <translation>Rejected</translation>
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
        <source>已报待撤</source>
        <translation>Reported, To Cancel</translation>
    </message>
    <message>
        <source>部成待撤</source>
        <translation>Partly Filled, To Cancel</translation>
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
        <source>待报</source>
        <translation>To Report</translation>
    </message>
    <message>
        <source>大宗未报</source>
        <translation>Block: Not Reported</translation>
    </message>
    <message>
        <source>大宗已报</source>
        <translation>Block: Reported</translation>
    </message>
    <message>
        <source>大宗已撤</source>
        <translation>Block: Cancelled</translation>
    </message>
    <message>
        <source>大宗作废</source>
        <translation>Block: Void</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>固收未报</source>
        <translation>Fixed Income: Not Reported</translation>
    </message>
    <message>
        <source>固收正报</source>
        <translation>Fixed Income: Reporting</translation>
    </message>
    <message>
        <source>固收已报</source>
        <translation>Fixed Income: Reported</translation>
    </message>
    <message>
        <source>固收已成</source>
        <translation>Fixed Income: Filled</translation>
    </message>
    <message>
        <source>固收待撤</source>
        <translation>Fixed Income: To Cancel</translation>
    </message>
    <message>
        <source>固收已撤</source>
        <translation>Fixed Income: Cancelled</translation>
    </message>
    <message>
        <source>固收废单</source>
        <translation>Fixed Income: Rejected</translation>
    </message>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>异常</source>
        <translation>Abnormal</translation>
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
        <source>成功</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timed Out</translation>
    </message>
    <message>
        <source>待冲正</source>
        <translation>To Reverse</translation>
    </message>
    <message>
        <source>已冲正</source>
        <translation>Reversed</translation>
    </message>
    <message>
        <source>调整为成功</source>
        <translation>Adjusted to Succeeded</translation>
    </message>
    <message>
        <source>调整为失败</source>
        <translation>Adjusted to Failed</translation>
    </message>
    <message>
        <source>银行转证券</source>
        <translation>Bank to Securities</translation>
    </message>
    <message>
        <source>证券转银行</source>
        <translation>Securities to Bank</translation>
    </message>
    <message>
        <source>查银行余额</source>
        <translation>Bank Balance</translation>
    </message>
    <message>
        <source>结息通知</source>
        <translation>Interest Notice</translation>
    </message>
    <message>
        <source>撤销绑定</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>绑定</source>
        <translation>Bind</translation>
    </message>
    <message>
        <source>未执行</source>
        <translation>Not Executed</translation>
    </message>
    <message>
        <source>执行成功</source>
        <translation>Executed</translation>
    </message>
    <message>
        <source>执行失败</source>
        <translation>Execution Failed</translation>
    </message>
    <message>
        <source>终止</source>
        <translation>Terminated</translation>
    </message>
</context>
</TS>

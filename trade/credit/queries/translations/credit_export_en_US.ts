<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ExportWorker</name>
    <message>
        <source>数据批量导出</source>
        <translation>Batch Data Export</translation>
    </message>
    <message>
        <source>历史成交</source>
        <translation>History Trades</translation>
    </message>
    <message>
        <source>注意：数据导出仅支持最近两年的历史数据</source>
        <translation>Note: only the last two years of history can be exported</translation>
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
        <translation>Stock Code</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>最大数量</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>交易市场</source>
        <translation>Market</translation>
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
        <source>股东代码</source>
        <translation>Holder Account</translation>
    </message>
    <message>
        <source>时间顺序</source>
        <translation>Time Order</translation>
    </message>
    <message>
        <source>由近至远</source>
        <translation>Newest First</translation>
    </message>
    <message>
        <source>由远至近</source>
        <translation>Oldest First</translation>
    </message>
    <message>
        <source>自定义导出列</source>
        <translation>Custom Columns</translation>
    </message>
    <message>
        <source>已请求数量</source>
        <translation>Records Received</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>不导出的列</source>
        <translation>Columns Left Out</translation>
    </message>
    <message>
        <source>导出的列</source>
        <translation>Columns Exported</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>用户代码为空，无法查询数据！</source>
        <translation>The customer id is empty; nothing can be queried!</translation>
    </message>
    <message>
        <source>选择保存路径</source>
        <translation>Choose Where to Save</translation>
    </message>
    <message>
        <source>无法找到列 %1 的下标值！</source>
        <translation>Cannot find the index of column %1!</translation>
    </message>
    <message>
        <source>funcid 不存在或为空！</source>
        <translation>funcid is missing or empty!</translation>
    </message>
    <message>
        <source>session 为空！</source>
        <translation>session is empty!</translation>
    </message>
    <message>
        <source>请求失败！</source>
        <translation>Request failed!</translation>
    </message>
    <message>
        <source>已达到最大请求数量。</source>
        <translation>The maximum number of records was reached.</translation>
    </message>
    <message>
        <source>无可用数据</source>
        <translation>No data available</translation>
    </message>
    <message>
        <source>文件打开失败 </source>
        <translation>File could not be opened </translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
</context>
</TS>

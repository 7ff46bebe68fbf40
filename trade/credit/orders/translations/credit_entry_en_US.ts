<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CEntrustView</name>
    <message>
        <source>科</source>
        <translation>STAR</translation>
    </message>
    <message>
        <source>创</source>
        <translation>ChiNext</translation>
    </message>
    <message>
        <source>代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>股东</source>
        <translation>Holder</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>涨停</source>
        <translation>Limit up</translation>
    </message>
    <message>
        <source>跌停</source>
        <translation>Limit down</translation>
    </message>
    <message>
        <source>可买</source>
        <translation>Can buy</translation>
    </message>
    <message>
        <source>可卖</source>
        <translation>Can sell</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>全仓</source>
        <translation>All</translation>
    </message>
    <message>
        <source>拆单策略</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>固定数量</source>
        <translation>Fixed quantity</translation>
    </message>
    <message>
        <source>区间随机</source>
        <translation>Random in range</translation>
    </message>
    <message>
        <source>数量递减</source>
        <translation>Decreasing</translation>
    </message>
    <message>
        <source>单笔数</source>
        <translation>Per order</translation>
    </message>
    <message>
        <source>单笔上限</source>
        <translation>Per-order max</translation>
    </message>
    <message>
        <source>单笔下限</source>
        <translation>Per-order min</translation>
    </message>
    <message>
        <source>递减数量</source>
        <translation>Decrement</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>重填</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>融券专户可用</source>
        <translation>Lending account avail.</translation>
    </message>
    <message>
        <source>买券还券应补</source>
        <translation>Still owed</translation>
    </message>
    <message>
        <source>限价委托</source>
        <translation>Limit order</translation>
    </message>
    <message>
        <source>市价-五档成交剩余撤销</source>
        <translation>Market: best 5, cancel rest</translation>
    </message>
    <message>
        <source>市价-五档成交剩余转限</source>
        <translation>Market: best 5, rest as limit</translation>
    </message>
    <message>
        <source>市价-对手方最优</source>
        <translation>Market: counterparty best</translation>
    </message>
    <message>
        <source>市价-本方最优</source>
        <translation>Market: own side best</translation>
    </message>
    <message>
        <source>市价-即时成交剩余撤销</source>
        <translation>Market: immediate, cancel rest</translation>
    </message>
    <message>
        <source>市价-全额成交或撤销</source>
        <translation>Market: fill or kill</translation>
    </message>
    <message>
        <source>盘后-当日收盘价撮合</source>
        <translation>After hours: close price</translation>
    </message>
    <message>
        <source>限价买入</source>
        <translation>Limit buy</translation>
    </message>
    <message>
        <source>限价卖出</source>
        <translation>Limit sell</translation>
    </message>
    <message>
        <source>盘后买入</source>
        <translation>After-hours buy</translation>
    </message>
    <message>
        <source>盘后卖出</source>
        <translation>After-hours sell</translation>
    </message>
    <message>
        <source>市价买入</source>
        <translation>Market buy</translation>
    </message>
    <message>
        <source>市价卖出</source>
        <translation>Market sell</translation>
    </message>
    <message>
        <source>保价</source>
        <translation>Protect</translation>
    </message>
    <message>
        <source>市价委托</source>
        <translation>Market order</translation>
    </message>
    <message>
        <source>盘后</source>
        <translation>After hours</translation>
    </message>
    <message>
        <source>约 %1 元</source>
        <translation>approx. %1 CNY</translation>
    </message>
    <message>
        <source>信用买入</source>
        <translation>Credit buy</translation>
    </message>
    <message>
        <source>信用卖出</source>
        <translation>Credit sell</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>委托</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>委托确认</source>
        <translation>Confirm orders</translation>
    </message>
    <message>
        <source>错误：请输入合法的股票代码</source>
        <translation>Error: please enter a valid stock code</translation>
    </message>
    <message>
        <source>错误：无法获取股东代码，请确认股票信息！</source>
        <translation>Error: no holder account, please check the stock information!</translation>
    </message>
    <message>
        <source>错误：请输入正确的委托价格</source>
        <translation>Error: please enter a valid price</translation>
    </message>
    <message>
        <source>错误：请输入正确的委托数量</source>
        <translation>Error: please enter a valid quantity</translation>
    </message>
    <message>
        <source>拆单数量已超过最大笔数（15），请调整参数或策略后重试！</source>
        <translation>The split exceeds the maximum of 15 orders; please change the parameters or the strategy and try again!</translation>
    </message>
    <message>
        <source>部分基金涨跌停幅度调整到20%，请您委托前关注涨跌停价格</source>
        <translation>Some funds now have 20% price limits; please check the limit prices before ordering</translation>
    </message>
</context>
<context>
    <name>CEntrustModel</name>
    <message>
        <source>委托</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>请求超时</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>请求超时！</source>
        <translation>Request timed out!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>委托发送成功，该笔委托合同号为：</source>
        <translation>Order sent; its contract number is: </translation>
    </message>
    <message>
        <source>[科]</source>
        <translation>[STAR]</translation>
    </message>
    <message>
        <source>[科CDR]</source>
        <translation>[STAR CDR]</translation>
    </message>
    <message>
        <source>[创]</source>
        <translation>[ChiNext]</translation>
    </message>
    <message>
        <source>[创企]</source>
        <translation>[ChiNext Reg.]</translation>
    </message>
    <message>
        <source>[创CDR]</source>
        <translation>[ChiNext CDR]</translation>
    </message>
    <message>
        <source>张</source>
        <translation>pcs</translation>
    </message>
    <message>
        <source>股</source>
        <translation>sh</translation>
    </message>
    <message>
        <source>委托失败</source>
        <translation>Order failed</translation>
    </message>
</context>
</TS>

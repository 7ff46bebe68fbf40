<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CQueryUnderlyingSecurityView</name>
    <message>
        <source>信用-标的证券</source>
        <translation>Credit - Underlying Securities</translation>
    </message>
    <message>
        <source>信用-担保证券</source>
        <translation>Credit - Collateral Securities</translation>
    </message>
    <message>
        <source>加载更多</source>
        <translation>Load more</translation>
    </message>
    <message>
        <source>没有更多了</source>
        <translation>No more</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>证券代码：</source>
        <translation>Code:</translation>
    </message>
</context>
<context>
    <name>CQueryMarginView</name>
    <message>
        <source>信用-保证金查询</source>
        <translation>Credit - Guarantee Balance</translation>
    </message>
    <message>
        <source>项</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>保证金余额</source>
        <translation>Guarantee balance</translation>
    </message>
</context>
<context>
    <name>CQueryContractView</name>
    <message>
        <source>信用-合同查询</source>
        <translation>Credit - Contracts</translation>
    </message>
    <message>
        <source>信用-当日资金流水查询</source>
        <translation>Credit - Today's Capital Movements</translation>
    </message>
    <message>
        <source>信用-当日负债流水查询</source>
        <translation>Credit - Today's Debt Movements</translation>
    </message>
</context>
<context>
    <name>CQueryContractModel</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请求失败！</source>
        <translation>The request failed!</translation>
    </message>
</context>
<context>
    <name>CQueryCapitalDetailModel</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请求失败！</source>
        <translation>The request failed!</translation>
    </message>
</context>
<context>
    <name>CQueryDebtDetailModel</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请求失败！</source>
        <translation>The request failed!</translation>
    </message>
    <message>
        <source>融资负债本金</source>
        <translation>Financing principal</translation>
    </message>
    <message>
        <source>融券负债市值</source>
        <translation>Lent securities value</translation>
    </message>
    <message>
        <source>融资利息</source>
        <translation>Financing interest</translation>
    </message>
    <message>
        <source>融券费用</source>
        <translation>Lending fee</translation>
    </message>
    <message>
        <source>融资逾期利息</source>
        <translation>Overdue financing interest</translation>
    </message>
    <message>
        <source>融券逾期费用</source>
        <translation>Overdue lending fee</translation>
    </message>
    <message>
        <source>融资逾期利息罚息</source>
        <translation>Penalty on overdue financing interest</translation>
    </message>
    <message>
        <source>融券逾期费用罚息</source>
        <translation>Penalty on overdue lending fee</translation>
    </message>
    <message>
        <source>融券逾期权益</source>
        <translation>Overdue lending rights</translation>
    </message>
    <message>
        <source>融券逾期权益罚息</source>
        <translation>Penalty on overdue lending rights</translation>
    </message>
    <message>
        <source>融资逾期负债罚息</source>
        <translation>Penalty on overdue financing debt</translation>
    </message>
    <message>
        <source>融券逾期负债罚息</source>
        <translation>Penalty on overdue lending debt</translation>
    </message>
    <message>
        <source>融资承诺费</source>
        <translation>Financing commitment fee</translation>
    </message>
    <message>
        <source>融券承诺费</source>
        <translation>Lending commitment fee</translation>
    </message>
    <message>
        <source>融资管理费</source>
        <translation>Financing management fee</translation>
    </message>
    <message>
        <source>融券管理费</source>
        <translation>Lending management fee</translation>
    </message>
    <message>
        <source>融资逾期管理费</source>
        <translation>Overdue financing management fee</translation>
    </message>
    <message>
        <source>融券逾期管理费</source>
        <translation>Overdue lending management fee</translation>
    </message>
    <message>
        <source>融资逾期管理费罚息</source>
        <translation>Penalty on overdue financing management fee</translation>
    </message>
    <message>
        <source>融券逾期管理费罚息</source>
        <translation>Penalty on overdue lending management fee</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>偿还</source>
        <translation>Repayment</translation>
    </message>
    <message>
        <source>无意义</source>
        <translation>None</translation>
    </message>
    <message>
        <source>定期扣收</source>
        <translation>Scheduled deduction</translation>
    </message>
    <message>
        <source>直接还款</source>
        <translation>Direct repayment</translation>
    </message>
    <message>
        <source>卖券还款</source>
        <translation>Sell to repay</translation>
    </message>
    <message>
        <source>平仓扣收</source>
        <translation>Liquidation deduction</translation>
    </message>
    <message>
        <source>现券还券</source>
        <translation>Return held securities</translation>
    </message>
    <message>
        <source>买券还券</source>
        <translation>Buy to return</translation>
    </message>
    <message>
        <source>权益扣收</source>
        <translation>Rights deduction</translation>
    </message>
    <message>
        <source>融券了结偿还</source>
        <translation>Lending settled</translation>
    </message>
    <message>
        <source>融券盈利偿还</source>
        <translation>Lending profit repayment</translation>
    </message>
    <message>
        <source>合同到期扣收</source>
        <translation>Contract expiry deduction</translation>
    </message>
    <message>
        <source>现金替代还券</source>
        <translation>Cash in place of securities</translation>
    </message>
    <message>
        <source>合约强制还款</source>
        <translation>Forced contract repayment</translation>
    </message>
    <message>
        <source>清偿强制还款</source>
        <translation>Forced settlement repayment</translation>
    </message>
</context>
<context>
    <name>CommonTradeModel</name>
    <message>
        <source>交易市场</source>
        <translation>Market</translation>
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
        <source>折扣率</source>
        <translation>Discount rate</translation>
    </message>
    <message>
        <source>融资允许</source>
        <translation>Financing</translation>
    </message>
    <message>
        <source>融券允许</source>
        <translation>Lending</translation>
    </message>
    <message>
        <source>融资保证金比例</source>
        <translation>Financing margin ratio</translation>
    </message>
    <message>
        <source>融券保证金比例</source>
        <translation>Lending margin ratio</translation>
    </message>
    <message>
        <source>币种</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>合同编号</source>
        <translation>Contract no.</translation>
    </message>
    <message>
        <source>合同期限</source>
        <translation>Term</translation>
    </message>
    <message>
        <source>合同起始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>合同结束日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>合同状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>信用额度</source>
        <translation>Credit line</translation>
    </message>
    <message>
        <source>融资额度</source>
        <translation>Financing line</translation>
    </message>
    <message>
        <source>融资年利率</source>
        <translation>Financing rate</translation>
    </message>
    <message>
        <source>融资管理费率</source>
        <translation>Financing management fee rate</translation>
    </message>
    <message>
        <source>融资承诺费率</source>
        <translation>Financing commitment fee rate</translation>
    </message>
    <message>
        <source>融资年罚息利率</source>
        <translation>Financing penalty rate</translation>
    </message>
    <message>
        <source>融券额度</source>
        <translation>Lending line</translation>
    </message>
    <message>
        <source>融券年利率</source>
        <translation>Lending rate</translation>
    </message>
    <message>
        <source>融券管理费率</source>
        <translation>Lending management fee rate</translation>
    </message>
    <message>
        <source>融券承诺费率</source>
        <translation>Lending commitment fee rate</translation>
    </message>
    <message>
        <source>融券年罚息利率</source>
        <translation>Lending penalty rate</translation>
    </message>
    <message>
        <source>流水号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>摘要名称</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>资金发生数</source>
        <translation>Cash change</translation>
    </message>
    <message>
        <source>资金本次余额</source>
        <translation>Cash balance</translation>
    </message>
    <message>
        <source>股份发生数</source>
        <translation>Share change</translation>
    </message>
    <message>
        <source>股份本次余额</source>
        <translation>Share balance</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>偿还方式</source>
        <translation>Repayment way</translation>
    </message>
    <message>
        <source>发生日期</source>
        <translation>Date</translation>
    </message>
</context>
</TS>

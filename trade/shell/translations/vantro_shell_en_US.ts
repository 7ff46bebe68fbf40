<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CTradeMainWnd</name>
    <message>
        <source>还原交易</source>
        <translation>Restore Trading</translation>
    </message>
    <message>
        <source>交易已锁定，输入交易密码解锁后才能使用</source>
        <translation>Trading is locked; enter the trade password to unlock</translation>
    </message>
    <message>
        <source>解锁(&amp;U)</source>
        <translation>Unlock(&amp;U)</translation>
    </message>
    <message>
        <source>闪电买入(普通账户)</source>
        <translation>Fast Buy (Ordinary Account)</translation>
    </message>
    <message>
        <source>闪电卖出(普通账户)</source>
        <translation>Fast Sell (Ordinary Account)</translation>
    </message>
    <message>
        <source>Kervona交易</source>
        <translation>Kervona Trading</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>请登录普通交易账号</source>
        <translation>Please log in with an ordinary trading account</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CUnLockDialog</name>
    <message>
        <source>解锁(&amp;U)</source>
        <translation>Unlock(&amp;U)</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>密码不能为空</source>
        <translation>Password cannot be empty</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>MainMenu</source>
        <translation>MainMenu</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>独立交易</source>
        <translation>Float</translation>
    </message>
    <message>
        <source>融合交易</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>锁屏</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>添加账户</source>
        <translation>Add Account</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Config Settings</translation>
    </message>
</context>
<context>
    <name>CTranslator</name>
    <message>
        <source>普通交易</source>
        <translation>Ordinary Trading</translation>
    </message>
    <message>
        <source>信用交易</source>
        <translation>Credit Trading</translation>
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
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>资金股份</source>
        <translation>Funds and Holdings</translation>
    </message>
    <message>
        <source>批量下单</source>
        <translation>Batch Orders</translation>
    </message>
    <message>
        <source>批量买入</source>
        <translation>Batch Buy</translation>
    </message>
    <message>
        <source>批量卖出</source>
        <translation>Batch Sell</translation>
    </message>
    <message>
        <source>多账户</source>
        <translation>Multiple Accounts</translation>
    </message>
    <message>
        <source>多账户买入</source>
        <translation>Multi-Account Buy</translation>
    </message>
    <message>
        <source>多账户卖出</source>
        <translation>Multi-Account Sell</translation>
    </message>
    <message>
        <source>融资融券</source>
        <translation>Margin Trading</translation>
    </message>
    <message>
        <source>融资买入</source>
        <translation>Margin Buy</translation>
    </message>
    <message>
        <source>卖券还款</source>
        <translation>Sell to Repay</translation>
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
        <source>批量融资买入</source>
        <translation>Batch Margin Buy</translation>
    </message>
    <message>
        <source>批量卖券还款</source>
        <translation>Batch Sell to Repay</translation>
    </message>
    <message>
        <source>批量融券卖出</source>
        <translation>Batch Short Sell</translation>
    </message>
    <message>
        <source>批量买券还券</source>
        <translation>Batch Buy to Return</translation>
    </message>
    <message>
        <source>业务办理</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>直接还款</source>
        <translation>Cash Repayment</translation>
    </message>
    <message>
        <source>息费还款</source>
        <translation>Interest Repayment</translation>
    </message>
    <message>
        <source>直接还券</source>
        <translation>Securities Return</translation>
    </message>
    <message>
        <source>担保品转出</source>
        <translation>Collateral Out</translation>
    </message>
    <message>
        <source>担保品转入</source>
        <translation>Collateral In</translation>
    </message>
    <message>
        <source>银证转账</source>
        <translation>Bank Transfer</translation>
    </message>
    <message>
        <source>新股申购</source>
        <translation>IPO Subscription</translation>
    </message>
    <message>
        <source>当日查询</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>当日委托</source>
        <translation>Today's Orders</translation>
    </message>
    <message>
        <source>当日成交</source>
        <translation>Today's Trades</translation>
    </message>
    <message>
        <source>资产负债</source>
        <translation>Assets and Liabilities</translation>
    </message>
    <message>
        <source>保证金可用</source>
        <translation>Available Margin</translation>
    </message>
    <message>
        <source>当日资金明细</source>
        <translation>Today's Fund Details</translation>
    </message>
    <message>
        <source>当日负债明细</source>
        <translation>Today's Debt Details</translation>
    </message>
    <message>
        <source>合约与证券</source>
        <translation>Contracts and Securities</translation>
    </message>
    <message>
        <source>融资合约</source>
        <translation>Financing Contracts</translation>
    </message>
    <message>
        <source>融券合约</source>
        <translation>Lending Contracts</translation>
    </message>
    <message>
        <source>合约查询</source>
        <translation>Contracts</translation>
    </message>
    <message>
        <source>到期合约</source>
        <translation>Expiring Contracts</translation>
    </message>
    <message>
        <source>标的证券</source>
        <translation>Underlying Securities</translation>
    </message>
    <message>
        <source>担保证券</source>
        <translation>Collateral Securities</translation>
    </message>
    <message>
        <source>历史查询</source>
        <translation>History</translation>
    </message>
    <message>
        <source>历史委托</source>
        <translation>History Orders</translation>
    </message>
    <message>
        <source>历史成交</source>
        <translation>History Trades</translation>
    </message>
    <message>
        <source>对账单</source>
        <translation>Statement</translation>
    </message>
    <message>
        <source>交割单</source>
        <translation>Delivery Statement</translation>
    </message>
    <message>
        <source>预约与展期</source>
        <translation>Reservations and Extensions</translation>
    </message>
    <message>
        <source>融券预约</source>
        <translation>Lending Reservation</translation>
    </message>
    <message>
        <source>预约申请查询</source>
        <translation>Reservation Applications</translation>
    </message>
    <message>
        <source>预约结果查询</source>
        <translation>Reservation Results</translation>
    </message>
    <message>
        <source>预约展期申请查询</source>
        <translation>Reservation Extension Applications</translation>
    </message>
    <message>
        <source>展期申请结果</source>
        <translation>Extension Results</translation>
    </message>
    <message>
        <source>下单面板</source>
        <translation>Order Panels</translation>
    </message>
    <message>
        <source>普通买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>普通卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>查询面板</source>
        <translation>Query Panels</translation>
    </message>
    <message>
        <source>持仓</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>保证金</source>
        <translation>Margin</translation>
    </message>
</context>
<context>
    <name>CTradeTab</name>
    <message>
        <source>此页面来自插件“%1”，该插件未安装。</source>
        <translation>This page comes from the plug-in “%1”, which is not installed.</translation>
    </message>
</context>
</TS>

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
</context>
</TS>

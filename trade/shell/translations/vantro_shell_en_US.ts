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
        <source>独立交易</source>
        <translation>Independent Trading</translation>
    </message>
    <message>
        <source>融合交易</source>
        <translation>Merged Trading</translation>
    </message>
</context>
</TS>

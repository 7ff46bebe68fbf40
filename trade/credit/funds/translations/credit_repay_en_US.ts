<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CRepaymentView</name>
    <message>
        <source>选择币种：</source>
        <translation>Currency:</translation>
    </message>
    <message>
        <source>0：人民币</source>
        <translation>0: RMB</translation>
    </message>
    <message>
        <source>1：美元</source>
        <translation>1: USD</translation>
    </message>
    <message>
        <source>2：港币</source>
        <translation>2: HKD</translation>
    </message>
    <message>
        <source>还款合约：</source>
        <translation>Contract:</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>还款金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>重填</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>还款确认</source>
        <translation>Confirm repayment</translation>
    </message>
    <message>
        <source>还款金额:</source>
        <translation>Amount due:</translation>
    </message>
    <message>
        <source>信用-直接还款</source>
        <translation>Credit - Cash Repayment</translation>
    </message>
    <message>
        <source>信用-息费还款</source>
        <translation>Credit - Interest Repayment</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请求失败！</source>
        <translation>Request failed!</translation>
    </message>
    <message>
        <source>还款</source>
        <translation>Repayment</translation>
    </message>
    <message>
        <source>请输入还款金额！</source>
        <translation>Please enter the repayment amount!</translation>
    </message>
    <message>
        <source>还款币种：</source>
        <translation>Currency: </translation>
    </message>
    <message>
        <source>元
</source>
        <translation>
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
        <source>还款结果</source>
        <translation>Repayment result</translation>
    </message>
    <message>
        <source>还款成功，实际还款金额为：</source>
        <translation>Repaid. Amount applied: </translation>
    </message>
    <message>
        <source>还款请求超时，结果未知，请刷新后确认</source>
        <translation>The repayment request timed out and its outcome is unknown; refresh to check it</translation>
    </message>
    <message>
        <source>还款失败</source>
        <translation>Repayment failed</translation>
    </message>
</context>
</TS>

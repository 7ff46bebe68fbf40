<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CCollateralAndRepaymentView</name>
    <message>
        <source>信用-现券还券</source>
        <translation>Credit - Securities Repayment</translation>
    </message>
    <message>
        <source>信用-担保品转出</source>
        <translation>Credit - Collateral Transfer Out</translation>
    </message>
    <message>
        <source>信用-担保品转入</source>
        <translation>Credit - Collateral Transfer In</translation>
    </message>
    <message>
        <source>还券数量：</source>
        <translation>Repay qty:</translation>
    </message>
    <message>
        <source>转出数量：</source>
        <translation>Transfer-out qty:</translation>
    </message>
    <message>
        <source>转入数量：</source>
        <translation>Transfer-in qty:</translation>
    </message>
    <message>
        <source>还券</source>
        <translation>Repay</translation>
    </message>
    <message>
        <source>转出</source>
        <translation>Transfer Out</translation>
    </message>
    <message>
        <source>转入</source>
        <translation>Transfer In</translation>
    </message>
    <message>
        <source>[可还券：%1 股]</source>
        <translation>[Repayable: %1 shares]</translation>
    </message>
    <message>
        <source>[最大可转出：%1 股]</source>
        <translation>[Max transfer out: %1 shares]</translation>
    </message>
    <message>
        <source>[最大可转入：%1 股]</source>
        <translation>[Max transfer in: %1 shares]</translation>
    </message>
    <message>
        <source>证券代码：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>证券名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>股东代码：</source>
        <translation>Holder account:</translation>
    </message>
    <message>
        <source>重填</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>选择:check</source>
        <translation>Choose:check</translation>
    </message>
    <message>
        <source>证券代码:string</source>
        <translation>Code:string</translation>
    </message>
    <message>
        <source>证券名称:string</source>
        <translation>Name:string</translation>
    </message>
    <message>
        <source>股东代码:string</source>
        <translation>Holder account:string</translation>
    </message>
    <message>
        <source>可用数量:int</source>
        <translation>Available:int</translation>
    </message>
    <message>
        <source>市场:string</source>
        <translation>Market:string</translation>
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
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>未持有该证券，无法进行担保品转入！</source>
        <translation>The security is not held; it cannot be transferred in as collateral!</translation>
    </message>
    <message>
        <source>未查询到该证券的信用股东账户</source>
        <translation>No credit holder account was found for this security</translation>
    </message>
    <message>
        <source>您的账户中没有查到 %1 的可用数量，无法还券</source>
        <translation>No available quantity of %1 was found in your account; it cannot be repaid</translation>
    </message>
    <message>
        <source>请输入完整的股票代码！</source>
        <translation>Please enter the complete stock code!</translation>
    </message>
    <message>
        <source>请输入数量！</source>
        <translation>Please enter the quantity!</translation>
    </message>
    <message>
        <source>【%1】
股票名称：%2
股东代码：%3
股票数量：%4股</source>
        <translation>[%1]
Stock name: %2
Holder account: %3
Quantity: %4 shares</translation>
    </message>
    <message>
        <source>操作成功!
合同序号为：</source>
        <translation>Done!
Contract number: </translation>
    </message>
    <message>
        <source>请求超时！</source>
        <translation>The request timed out!</translation>
    </message>
    <message>
        <source>%1失败</source>
        <translation>%1 failed</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CEntrustTodayModel</name>
    <message>
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>主动卖券还款</source>
        <translation>Repay by selling</translation>
    </message>
    <message>
        <source>同标被转还款</source>
        <translation>Repaid by transfer (same security)</translation>
    </message>
    <message>
        <source>其他被转还款</source>
        <translation>Repaid by other transfer</translation>
    </message>
    <message>
        <source>无对应可撤委托！</source>
        <translation>No cancelable orders!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>撤单请求失败!</source>
        <translation>The cancel request failed!</translation>
    </message>
    <message>
        <source>撤销委托号：%1
股票代码：%2 
委托数量：%3 
</source>
        <translation>Cancel order no.: %1
Stock code: %2 
Order quantity: %3 
</translation>
    </message>
    <message>
        <source>普通买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>融资买入</source>
        <translation>Margin buy</translation>
    </message>
    <message>
        <source>普通卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>融券卖出</source>
        <translation>Short sell</translation>
    </message>
    <message>
        <source>买券还券</source>
        <translation>Buy to return</translation>
    </message>
    <message>
        <source>现券还券</source>
        <translation>Return in kind</translation>
    </message>
    <message>
        <source>余券划转</source>
        <translation>Transfer remaining securities</translation>
    </message>
    <message>
        <source>担保物转入</source>
        <translation>Collateral in</translation>
    </message>
    <message>
        <source>担保物转出</source>
        <translation>Collateral out</translation>
    </message>
    <message>
        <source>追加融资平仓</source>
        <translation>Margin call close (financing)</translation>
    </message>
    <message>
        <source>追加融券平仓</source>
        <translation>Margin call close (lending)</translation>
    </message>
    <message>
        <source>清偿融资平仓</source>
        <translation>Liquidation close (financing)</translation>
    </message>
    <message>
        <source>清偿融券平仓</source>
        <translation>Liquidation close (lending)</translation>
    </message>
    <message>
        <source>到期融资平仓</source>
        <translation>Expiry close (financing)</translation>
    </message>
    <message>
        <source>到期融券平仓</source>
        <translation>Expiry close (lending)</translation>
    </message>
    <message>
        <source>追加强制卖出</source>
        <translation>Margin call forced sale</translation>
    </message>
    <message>
        <source>清偿强制卖出</source>
        <translation>Liquidation forced sale</translation>
    </message>
    <message>
        <source>到期强制卖出</source>
        <translation>Expiry forced sale</translation>
    </message>
    <message>
        <source>清偿现券还券</source>
        <translation>Liquidation return in kind</translation>
    </message>
    <message>
        <source>到期现券还券</source>
        <translation>Expiry return in kind</translation>
    </message>
    <message>
        <source>卖券还款</source>
        <translation>Sell to repay</translation>
    </message>
    <message>
        <source>撤单失败</source>
        <translation>Cancel failed</translation>
    </message>
</context>
<context>
    <name>CEntrustTodayView</name>
    <message>
        <source>只显示可撤</source>
        <translation>Cancelable only</translation>
    </message>
    <message>
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>全撤</source>
        <translation>Cancel all</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>全不选</source>
        <translation>Select none</translation>
    </message>
    <message>
        <source>撤买</source>
        <translation>Cancel buys</translation>
    </message>
    <message>
        <source>撤卖</source>
        <translation>Cancel sells</translation>
    </message>
    <message>
        <source>选同证券</source>
        <translation>Same security</translation>
    </message>
    <message>
        <source>信用-委托撤单</source>
        <translation>Credit - Cancel Orders</translation>
    </message>
    <message>
        <source>信用-当日委托</source>
        <translation>Credit - Today's Orders</translation>
    </message>
    <message>
        <source>撤单操作只对当前表格中展示的记录有效！</source>
        <translation>Cancels apply only to the rows shown in the table!</translation>
    </message>
    <message>
        <source>请先选中想要撤单的委托！</source>
        <translation>Please check the orders to cancel first!</translation>
    </message>
    <message>
        <source>是否撤销全部选中委托？</source>
        <translation>Cancel all checked orders?</translation>
    </message>
    <message>
        <source>是否撤销全部可撤委托？</source>
        <translation>Cancel all cancelable orders?</translation>
    </message>
    <message>
        <source>是否撤销全部买入委托？</source>
        <translation>Cancel all buy orders?</translation>
    </message>
    <message>
        <source>是否撤销全部卖出委托？</source>
        <translation>Cancel all sell orders?</translation>
    </message>
    <message>
    </message>
    <message>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请选择一只股票！</source>
        <translation>Please choose one stock!</translation>
    </message>
    <message>
        <source>您已选中多只股票，无法进行该操作！</source>
        <translation>Several stocks are checked; this cannot be done!</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CBankTransfer</name>
    <message>
        <source>普通银证转账</source>
        <translation>Bank-Securities Transfer</translation>
    </message>
    <message>
        <source>银证转账</source>
        <translation>Bank-Securities Transfer</translation>
    </message>
    <message>
        <source>银行转券商</source>
        <translation>Bank to Broker</translation>
    </message>
    <message>
        <source>券商转银行</source>
        <translation>Broker to Bank</translation>
    </message>
    <message>
        <source>资金查询</source>
        <translation>Funds</translation>
    </message>
    <message>
        <source>当日转账查询</source>
        <translation>Today's Transfers</translation>
    </message>
    <message>
        <source>银证转账查询</source>
        <translation>Transfer History</translation>
    </message>
    <message>
        <source>资金账号：</source>
        <translation>Fund account:</translation>
    </message>
    <message>
        <source>资金币种：</source>
        <translation>Currency:</translation>
    </message>
    <message>
        <source>转入账号：</source>
        <translation>Bank:</translation>
    </message>
    <message>
        <source>转账金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>银行余额:</source>
        <translation>Bank balance:</translation>
    </message>
    <message>
        <source>资金密码：</source>
        <translation>Fund password:</translation>
    </message>
    <message>
        <source>银行密码：</source>
        <translation>Bank password:</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>转账</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>提示：从银行账户转账资金至证券保证金账户。</source>
        <translation>Hint: moves money from the bank account to the securities margin account.</translation>
    </message>
    <message>
        <source>提示：从证券保证金账户转账资金至银行账户。</source>
        <translation>Hint: moves money from the securities margin account to the bank account.</translation>
    </message>
    <message>
        <source>查询结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>起始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>资金账号</source>
        <translation>Fund account</translation>
    </message>
    <message>
        <source>币种</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>银行名称</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>资金金额</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>可用资金</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>可取资金</source>
        <translation>Drawable</translation>
    </message>
    <message>
        <source>合同号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>业务类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>转账金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>成交日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>成交时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>错误信息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>元</source>
        <translation> CNY</translation>
    </message>
    <message>
        <source>美元</source>
        <translation> USD</translation>
    </message>
    <message>
        <source>港元</source>
        <translation> HKD</translation>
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
        <source>委托</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>转账金额需 &gt; 0!</source>
        <translation>The amount must be greater than 0!</translation>
    </message>
    <message>
        <source>密码不能为空!</source>
        <translation>The password must not be empty!</translation>
    </message>
    <message>
        <source>[银行转券商]
资金账号: %1
转账银行: %2
转账金额: %3</source>
        <translation>[Bank to Broker]
Fund account: %1
Bank: %2
Amount: %3</translation>
    </message>
    <message>
        <source>[券商转银行]
资金账号: %1
转账银行: %2
转账金额: %3</source>
        <translation>[Broker to Bank]
Fund account: %1
Bank: %2
Amount: %3</translation>
    </message>
    <message>
        <source>数据加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>查询结果：共「%1」 笔记录。</source>
        <translation>Results: %1 records.</translation>
    </message>
    <message>
        <source>查询结果：共 「%1」笔记录。</source>
        <translation>Results: %1 records.</translation>
    </message>
    <message>
        <source>查询结果：共 「%1」 笔记录。</source>
        <translation>Results: %1 records.</translation>
    </message>
    <message>
        <source>(主)</source>
        <translation> (main)</translation>
    </message>
    <message>
        <source>(辅)</source>
        <translation> (auxiliary)</translation>
    </message>
    <message>
        <source>请求失败!</source>
        <translation>Request failed!</translation>
    </message>
    <message>
        <source>转账应答</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>转账成功，流水号为：</source>
        <translation>Transfer done, serial number: </translation>
    </message>
    <message>
        <source>转账请求超时，结果未知，请查询当日转账</source>
        <translation>The transfer timed out; its outcome is unknown. Please check today's transfers.</translation>
    </message>
    <message>
        <source>无可用银行卡信息！</source>
        <translation>No bank card available!</translation>
    </message>
    <message>
        <source>请先选择银行</source>
        <translation>Please choose a bank first</translation>
    </message>
    <message>
        <source>抱歉，该银行非交易时间，请于交易日8:30—16:00转账或查询余额</source>
        <translation>Sorry, the bank is closed: transfers and balance queries are open on trading days 8:30–16:00</translation>
    </message>
    <message>
        <source>'抱歉，该银行不支持查询银行资金余额！</source>
        <translation>Sorry, this bank does not offer balance queries!</translation>
    </message>
    <message>
        <source>开始时间大于结束时间!</source>
        <translation>The start date is after the end date!</translation>
    </message>
    <message>
        <source>转账失败</source>
        <translation>Transfer failed</translation>
    </message>
    <message>
        <source>请求超时...</source>
        <translation>Request timed out...</translation>
    </message>
</context>
</TS>

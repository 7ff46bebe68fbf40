<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BalanceView</name>
    <message>
        <source>信用-资产负债表</source>
        <translation>Credit - Balance Sheet</translation>
    </message>
    <message>
        <source>融
资
负
债</source>
        <translation>Fin.
debt</translation>
    </message>
    <message>
        <source>融
券
负
债</source>
        <translation>Lend.
debt</translation>
    </message>
    <message>
        <source>资金余额</source>
        <translation>Fund balance</translation>
    </message>
    <message>
        <source>资金可用数</source>
        <translation>Available funds</translation>
    </message>
    <message>
        <source>资金可用冻结数</source>
        <translation>Frozen available funds</translation>
    </message>
    <message>
        <source>融券卖出资金余额</source>
        <translation>Short-sale proceeds</translation>
    </message>
    <message>
        <source>融券卖出资金冻结数</source>
        <translation>Frozen short-sale proceeds</translation>
    </message>
    <message>
        <source>担保证券市值</source>
        <translation>Collateral market value</translation>
    </message>
    <message>
        <source>买券还券使用成交</source>
        <translation>Buy-to-repay fills</translation>
    </message>
    <message>
        <source>融券卖出成交</source>
        <translation>Short-sale fills</translation>
    </message>
    <message>
        <source>融券卖出及买券还券差额</source>
        <translation>Short-sale less buy-to-repay</translation>
    </message>
    <message>
        <source>当日累积释放（毛）</source>
        <translation>Released today (gross)</translation>
    </message>
    <message>
        <source>当日累积释放（息费偿还部分）</source>
        <translation>Released today (interest and fees)</translation>
    </message>
    <message>
        <source>使用融券卖出资金购买货基的昨日存量</source>
        <translation>Money funds bought with short-sale proceeds (yesterday)</translation>
    </message>
    <message>
        <source>使用融券卖出资金当日买入货基冻结</source>
        <translation>Money funds bought with short-sale proceeds today (frozen)</translation>
    </message>
    <message>
        <source>专用资金货基当日退还</source>
        <translation>Money funds returned today</translation>
    </message>
    <message>
        <source>专用资金货基累计占用</source>
        <translation>Money funds used in total</translation>
    </message>
    <message>
        <source>专用资金货基剩余占用</source>
        <translation>Money funds still used</translation>
    </message>
    <message>
        <source>资产合计</source>
        <translation>Total assets</translation>
    </message>
    <message>
        <source>应付融资款</source>
        <translation>Financing payable</translation>
    </message>
    <message>
        <source>融资息费</source>
        <translation>Financing interest</translation>
    </message>
    <message>
        <source>融资逾期息费</source>
        <translation>Financing overdue interest</translation>
    </message>
    <message>
        <source>融资逾期罚息</source>
        <translation>Financing penalty interest</translation>
    </message>
    <message>
        <source>融资管理费</source>
        <translation>Financing management fee</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>应付融券市值</source>
        <translation>Lending payable value</translation>
    </message>
    <message>
        <source>融券息费</source>
        <translation>Lending interest</translation>
    </message>
    <message>
        <source>融券逾期息费</source>
        <translation>Lending overdue interest</translation>
    </message>
    <message>
        <source>融券逾期罚息</source>
        <translation>Lending penalty interest</translation>
    </message>
    <message>
        <source>融券管理费</source>
        <translation>Lending management fee</translation>
    </message>
    <message>
        <source>总负债合计</source>
        <translation>Total liabilities</translation>
    </message>
    <message>
        <source>维持担保比例</source>
        <translation>Maintenance margin ratio</translation>
    </message>
    <message>
        <source>可取资产</source>
        <translation>Withdrawable assets</translation>
    </message>
    <message>
        <source>补仓金额</source>
        <translation>Top-up amount</translation>
    </message>
    <message>
        <source>授信额度</source>
        <translation>Credit line</translation>
    </message>
    <message>
        <source>授信可用额度</source>
        <translation>Credit line available</translation>
    </message>
    <message>
        <source>融资授信额度</source>
        <translation>Financing line</translation>
    </message>
    <message>
        <source>融资可用额度</source>
        <translation>Financing line available</translation>
    </message>
    <message>
        <source>融券授信额度</source>
        <translation>Lending line</translation>
    </message>
    <message>
        <source>融券可用额度</source>
        <translation>Lending line available</translation>
    </message>
    <message>
        <source>净资产</source>
        <translation>Net assets</translation>
    </message>
</context>
<context>
    <name>CCreditPreApplyView</name>
    <message>
        <source>信用-预约融券</source>
        <translation>Credit - Short-Sale Reservation</translation>
    </message>
    <message>
        <source>证券代码：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>预约数量：</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>最低满足数量：</source>
        <translation>Minimum quantity:</translation>
    </message>
    <message>
        <source>申请融券费率%：</source>
        <translation>Lending fee rate %:</translation>
    </message>
    <message>
        <source>申请管理费率%：</source>
        <translation>Management fee rate %:</translation>
    </message>
    <message>
        <source>预约有效起始日期：</source>
        <translation>Valid from:</translation>
    </message>
    <message>
        <source>预约有效结束日期：</source>
        <translation>Valid until:</translation>
    </message>
    <message>
        <source>使用期限（天）：</source>
        <translation>Period (days):</translation>
    </message>
    <message>
        <source>申明：</source>
        <translation>Declaration:</translation>
    </message>
    <message>
        <source>本人承诺不是预约标的的战略投资者或关联方，预约融券交易不存在法律、行政法规、规章及其他规范性文件等禁止或限制的情形</source>
        <translation>I declare that I am not a strategic investor in or related party of the reserved security, and that no law, regulation or rule forbids or restricts this reservation</translation>
    </message>
    <message>
        <source>重填</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>预约</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>备注：预约融券到期日请以预约结果查询为准，预约有效结束日期不晚于预约有效起始日期的下一交易日</source>
        <translation>Note: the reservation's due date is the one its result query shows; the validity ends no later than the trading day after it starts</translation>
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
        <source>请求失败！</source>
        <translation>Request failed!</translation>
    </message>
    <message>
        <source>非标的证券，不可预约。</source>
        <translation>Not an underlying security; it cannot be reserved.</translation>
    </message>
    <message>
        <source>委托前请勾选申明!</source>
        <translation>Please tick the declaration first!</translation>
    </message>
    <message>
        <source>请输入正确的证券代码!</source>
        <translation>Please enter a valid security code!</translation>
    </message>
    <message>
        <source>预约数量不能小于100!</source>
        <translation>The quantity cannot be less than 100!</translation>
    </message>
    <message>
        <source>起始日期不能大于结束日期！</source>
        <translation>The start date cannot be later than the end date!</translation>
    </message>
    <message>
        <source>请输入正确的使用期限!</source>
        <translation>Please enter a valid period!</translation>
    </message>
    <message>
        <source>证券代码: %1
预约数量: %2
申请融券费率: %3%
申请管理费率: %4%
预约有效起始日期: %5
预约有效结束日期: %6
使用期限: %7天</source>
        <translation>Code: %1
Quantity: %2
Lending fee rate: %3%
Management fee rate: %4%
Valid from: %5
Valid until: %6
Period: %7 days</translation>
    </message>
    <message>
        <source>委托确认</source>
        <translation>Confirm Order</translation>
    </message>
    <message>
        <source>融券预约</source>
        <translation>Short-sale reservation</translation>
    </message>
    <message>
        <source>预约成功，预约流水号为 </source>
        <translation>Reserved; serial number </translation>
    </message>
    <message>
        <source>预约失败</source>
        <translation>Reservation failed</translation>
    </message>
</context>
</TS>

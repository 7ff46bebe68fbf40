<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CDealSetupWidget</name>
    <message>
        <source>系统设置</source>
        <translation>System Settings</translation>
    </message>
    <message>
        <source>交易设置</source>
        <translation>Trade Settings</translation>
    </message>
    <message>
        <source>快捷键设置</source>
        <translation>Shortcut Key Settings</translation>
    </message>
    <message>
        <source>基础设置</source>
        <translation>General</translation>
    </message>
    <message>
        <source>联动设置</source>
        <translation>Linkage</translation>
    </message>
    <message>
        <source>界面设置</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>默认设置</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>提示设置</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>普通快捷设置</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>信用快捷设置</source>
        <translation>Credit Trade</translation>
    </message>
    <message>
        <source>全局交易设置</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>存在不合理的修改参数
请把红色标记的值修改为绿色标记后再次点击确定！</source>
        <translation>There are unreasonable modification parameters.
Please change the value of red mark to green mark and click OK again!</translation>
    </message>
    <message>
        <source>委托时输入</source>
        <translation>Default Input</translation>
    </message>
    <message>
        <source>买入时委托输入：</source>
        <translation>Buy Orders:</translation>
    </message>
    <message>
        <source>(修改后重启生效)</source>
        <translation>(Avl After Restart)</translation>
    </message>
    <message>
        <source>卖出时委托输入：</source>
        <translation>Sell Orders:</translation>
    </message>
    <message>
        <source>买入数量</source>
        <translation>Buy QTY</translation>
    </message>
    <message>
        <source>买入金额</source>
        <translation>Buy Amt</translation>
    </message>
    <message>
        <source>卖出数量</source>
        <translation>Sell QTY</translation>
    </message>
    <message>
        <source>卖出金额</source>
        <translation>Sell Amt</translation>
    </message>
    <message>
        <source>默认页面</source>
        <translation>Default View</translation>
    </message>
    <message>
        <source>登录后默认页面：</source>
        <translation>Default View After Login:</translation>
    </message>
    <message>
        <source>股票买入</source>
        <translation>Stock Buy</translation>
    </message>
    <message>
        <source>股票卖出</source>
        <translation>Stock Sell</translation>
    </message>
    <message>
        <source>资金股票</source>
        <translation>Assets &amp; Positions</translation>
    </message>
    <message>
        <source>锁屏和解锁</source>
        <translation>Lock &amp; Unlock</translation>
    </message>
    <message>
        <source>界面不操作超过多久锁屏(分)：</source>
        <translation>Lock trade if not operated(M):</translation>
    </message>
    <message>
        <source>买卖方式</source>
        <translation>Order Type</translation>
    </message>
    <message>
        <source>默认买入方式：</source>
        <translation>Default Buy Orders Type:</translation>
    </message>
    <message>
        <source>默认卖出方式：</source>
        <translation>Default Sell Orders Type:</translation>
    </message>
    <message>
        <source>限价买入</source>
        <translation>Limit Price Buy</translation>
    </message>
    <message>
        <source>市价买入</source>
        <translation>Market Price Buy</translation>
    </message>
    <message>
        <source>限价卖出</source>
        <translation>Limit Price Sell</translation>
    </message>
    <message>
        <source>市价卖出</source>
        <translation>Market Price Sell</translation>
    </message>
    <message>
        <source>行情代码联动</source>
        <translation>Linkage</translation>
    </message>
    <message>
        <source>行情代码跟随委托代码：</source>
        <translation>Quote Stock Code Follows Trade:</translation>
    </message>
    <message>
        <source>委托代码跟随行情代码：</source>
        <translation>Trade Stock Code Follows Quote:</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>行情交易界面</source>
        <translation>Trade Interface</translation>
    </message>
    <message>
        <source>行情交易界面字体：</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>行情交易界面言语：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>交易界面缩放比例：</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>正常字体</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>大字体</source>
        <translation>Big</translation>
    </message>
    <message>
        <source>特大字体</source>
        <translation>Large</translation>
    </message>
    <message>
        <source>买入卖出</source>
        <translation>Buy &amp; Sell</translation>
    </message>
    <message>
        <source>默认买入价格：</source>
        <translation>Default Buy Price:</translation>
    </message>
    <message>
        <source>默认买入数量：</source>
        <translation>Default Buy Volume:</translation>
    </message>
    <message>
        <source>默认卖出价格：</source>
        <translation>Default Sell Price:</translation>
    </message>
    <message>
        <source>默认卖出数量：</source>
        <translation>Default Sell QTY:</translation>
    </message>
    <message>
        <source>卖一</source>
        <translation>Ask 1</translation>
    </message>
    <message>
        <source>卖二</source>
        <translation>Ask 2</translation>
    </message>
    <message>
        <source>卖三</source>
        <translation>Ask 3</translation>
    </message>
    <message>
        <source>卖四</source>
        <translation>Ask 4</translation>
    </message>
    <message>
        <source>卖五</source>
        <translation>Ask 5</translation>
    </message>
    <message>
        <source>买一</source>
        <translation>Bid 1</translation>
    </message>
    <message>
        <source>买二</source>
        <translation>Bid 2</translation>
    </message>
    <message>
        <source>买三</source>
        <translation>Bid 3</translation>
    </message>
    <message>
        <source>买四</source>
        <translation>Bid 4</translation>
    </message>
    <message>
        <source>买五</source>
        <translation>Bid 5</translation>
    </message>
    <message>
        <source>最新价</source>
        <translation>Latest Price</translation>
    </message>
    <message>
        <source>空</source>
        <translation>None</translation>
    </message>
    <message>
        <source>全仓</source>
        <translation>All</translation>
    </message>
    <message>
        <source>买卖后界面</source>
        <translation>B/S View</translation>
    </message>
    <message>
        <source>买卖后界面设置：</source>
        <translation>After Entrust Success:</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保留代码</source>
        <translation>Keep Code</translation>
    </message>
    <message>
        <source>保留代码价格</source>
        <translation>Keep Code and Price</translation>
    </message>
    <message>
        <source>保留全部</source>
        <translation>Keep All</translation>
    </message>
    <message>
        <source>响应点击</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>响应点击买卖盘数量</source>
        <translation>Fill in Clicked QTY</translation>
    </message>
    <message>
        <source>买卖输入框</source>
        <translation>B/S Input</translation>
    </message>
    <message>
        <source>买卖页面输入框默认状态：</source>
        <translation>Cursor Position:</translation>
    </message>
    <message>
        <source>光标在数字后</source>
        <translation>After the Number</translation>
    </message>
    <message>
        <source>全选数字</source>
        <translation>Select the Number</translation>
    </message>
    <message>
        <source>提示框</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>撤单前需要确认</source>
        <translation>Confirm Before Cancel Orders</translation>
    </message>
    <message>
        <source>委托前需要确认</source>
        <translation>Confirm Before Send Orders</translation>
    </message>
    <message>
        <source>委托成功后弹出提示对话框</source>
        <translation>Notify After Entrust Success</translation>
    </message>
    <message>
        <source>部分修改需要重启后生效，确定现在重启吗？</source>
        <translation>The modification will take effect after restart, are you sure to restart now?</translation>
    </message>
    <message>
        <source>无法重启，修改将在下次启动后生效。</source>
        <translation>Cannot restart now; the change takes effect at the next start.</translation>
    </message>
    <message>
        <source>固定数量</source>
        <translation>Fixed Number</translation>
    </message>
    <message>
        <source>数量递减</source>
        <translation>QTY Desc</translation>
    </message>
    <message>
        <source>不能小于100股</source>
        <translation>No less than 100 shares</translation>
    </message>
    <message>
        <source>上限不能小于下限或递减数量</source>
        <translation>The upper limit cannot be less than the lower limit or decreasing quantity</translation>
    </message>
    <message>
        <source>普通交易快捷键</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>信用交易快捷键</source>
        <translation>Credit Trade</translation>
    </message>
    <message>
        <source>交易全局快捷键</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>功能说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>键位设定</source>
        <translation>Key Settings</translation>
    </message>
    <message>
        <source>设置说明</source>
        <translation>Settings Description</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>买入股票</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>卖出股票</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>撤单</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>持仓</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>成交</source>
        <translation>Tradings</translation>
    </message>
    <message>
        <source>委托</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>全撤</source>
        <translation>Cancel All</translation>
    </message>
    <message>
        <source>撤买</source>
        <translation>Cancel Buy</translation>
    </message>
    <message>
        <source>撤卖</source>
        <translation>Cancel Sell</translation>
    </message>
    <message>
        <source>撤最后</source>
        <translation>Cancel Last</translation>
    </message>
    <message>
        <source>批量下单-买入</source>
        <translation>Bulk Order - Buy</translation>
    </message>
    <message>
        <source>批量下单-卖出</source>
        <translation>Bulk Order - Sell</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>显示/隐藏交易模块</source>
        <translation>Show/Hide Trade</translation>
    </message>
    <message>
        <source>%1为全局快捷键！</source>
        <translation>%1: Global Shortcut Key!</translation>
    </message>
    <message>
        <source>与%1重复</source>
        <translation>Conflict with %1</translation>
    </message>
</context>
</TS>

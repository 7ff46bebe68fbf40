/*
 * Spells out the expected schema as two constant tables that the pool tests compare with real
 * descriptors. The first groups message names by file and gives each file's package and runtime;
 * the second describes the fields of each message in one string. The two are joined by full
 * message name: a message listed under a file must also have a field string, or the test that
 * walks both fails. A schema change therefore means editing the .proto file and the matching rows
 * here. Both vectors are filled during static initialization, so other files should read them only
 * once main has started.
 */
#include "marketdata/schema/tests/schema_fields.h"

namespace quorin::testing {

// Order counts inside the message lists: they are compared as whole vectors with the declaration
// order in the file, each message followed directly by its nested ones. That is why TimeChart
// comes before TimeChart.TimeChatRow. RequestParam.ParamEntry is listed because protobuf creates a
// nested entry type for a map field. The boolean says whether the file is expected in the
// generated descriptor pool; it is false for PBKLine.proto alone, so 19 of the 20 files are looked
// up there. Adding a file also means changing the two totals in the pool test.
const std::vector<SchemaFile> kSchemaFiles = {
    {"RequestData.proto", "station.message", true, {"station.message.RequestData"}},
    {"RequestParam.proto", "station.message", true,
     {"station.message.RequestParam", "station.message.RequestParam.ParamEntry"}},
    {"ResponseData.proto", "station.message", true, {"station.message.ResponseData"}},
    {"PBKLine.proto", "station.message", false, {"station.message.KLine"}},
    {"PBCurrStockDataEx.proto", "repository.message", true,
     {"repository.message.PBBSData", "repository.message.PBBSQueue",
      "repository.message.CurrStockDataEx", "repository.message.CurrStockDataExList"}},
    {"PBCurrStockAndCalcData.proto", "repository.message", true,
     {"repository.message.PBCalcZafData", "repository.message.PBCurrStockDataExAndCalc",
      "repository.message.PBCurrStockAndCalcDataList"}},
    {"PBkcbAns.proto", "repository.message", true, {"repository.message.PBKcbDataEx"}},
    {"PBSubHq.proto", "station.message", true, {"station.message.SubHq", "station.message.SubHqList"}},
    {"PBLastPrice.proto", "station.message", true,
     {"station.message.MDEntryLastPrice", "station.message.PBLastPrice"}},
    {"PBDeepMarketData.proto", "station.message", true, {"station.message.PBDeepMarketData"}},
    {"PBTimeChart.proto", "station.message", true,
     {"station.message.TimeChart", "station.message.TimeChart.TimeChatRow"}},
    {"PBFbbAns.proto", "repository.message", true,
     {"repository.message.PBTickData", "repository.message.PBFbbAns"}},
    {"PBFjbAnsData.proto", "repository.message", true,
     {"repository.message.PBPriceVolTable", "repository.message.PBFjbAns"}},
    {"PBMultiPKAns.proto", "repository.message", true,
     {"repository.message.PBPK", "repository.message.PBMultiPKAns"}},
    {"PBZhSortAns.proto", "repository.message", true,
     {"repository.message.PBZhGrid", "repository.message.PBZhSortAns"}},
    {"PBStkInfo.proto", "repository.message", true,
     {"repository.message.StkInfo", "repository.message.PBCodeAns"}},
    {"PBBaseFinanceAns.proto", "repository.message", true,
     {"repository.message.FinanceInfo", "repository.message.PBBaseFinanceAns"}},
    {"PBGbbqAns.proto", "station.message", true,
     {"station.message.CWData", "station.message.GbbqInfo", "station.message.PBGbbqAns"}},
    {"PBHostmoreData.proto", "repository.message", true,
     {"repository.message.HostmoreAns", "repository.message.HostmoreList"}},
    {"PBAuctionData.proto", "repository.message", true,
     {"repository.message.AuctionRow", "repository.message.AuctionData"}},
};

// Each string must equal, character for character, what signature() builds in the pool test:
// fields in declaration order, one space between them. Message types appear by short name, so a
// list of repository.message.PBBSData is "entrys=1:PBBSData[]". A map is just "map", with no
// brackets, and a packed list reads like "fz=11:int32[packed]". Adjacent literals are joined by
// the compiler, so each continued piece starts with a space; without it two fields would run
// together. The order of the rows is free, since messages are looked up by name.
const std::vector<MessageFields> kMessageFields = {
    {"station.message.RequestData", "funcid=1:int32 requestParam=2:bytes reqid=3:string"},
    {"station.message.RequestParam", "param=1:map type=2:string"},
    {"station.message.RequestParam.ParamEntry", "key=1:string value=2:string"},
    {"station.message.ResponseData",
     "errorcode=1:int32 funcid=2:int32 data=3:bytes reqid=4:string errormsg=5:string"},
    {"station.message.KLine",
     "market=1:string stkcode=2:string date=3:int32 min=4:int32 open=5:double high=6:double"
     " low=7:double close=8:double preclose=9:double amt=10:double vol=11:int64 holdvol=12:int64"},
    {"repository.message.PBBSData", "vol=1:double state=2:int32"},
    {"repository.message.PBBSQueue", "entrys=1:PBBSData[]"},
    {"repository.message.CurrStockDataEx",
     "market=1:string stkcode=2:string source=3:int32 status=4:int32 quoteTime=5:int64"
     " inOutFlag=6:int32 tickCount=7:int64 preClosePrice=8:double openPrice=9:double"
     " highPrice=10:double lowPrice=11:double nowPrice=12:double zengsu=13:double"
     " priceDiff=14:double limitUpPrice=15:double limitDownPrice=16:double volume=17:double"
     " nowVol=18:double amount=19:double nowAmount=20:double inSide=21:double outSide=22:double"
     " totalBuyVolume=23:double totalSellVolume=24:double buyAveragePrice=25:double"
     " sellAveragePrice=26:double buyPriceCount=27:int64 buyTickCount=28:int64"
     " sellPriceCount=29:int64 sellTickCount=30:int64 buyPriceArray=31:double[packed]"
     " buyVolumeArray=32:int64[packed] sellPriceArray=33:double[packed]"
     " sellVolumeArray=34:int64[packed] buyQueue=35:PBBSQueue sellQueue=36:PBBSQueue"
     " preYield=37:double yieldIndex=38:double lead=39:double indexUpCount=40:int32"
     " indexLevelCount=41:int32 indexDownCount=42:int32"},
    {"repository.message.CurrStockDataExList", "entrys=1:CurrStockDataEx[]"},
    {"repository.message.PBCalcZafData",
     "zaf_5min=1:double zaf_3days=2:double zaf_5days=3:double zaf_20days=4:double"
     " zang_days=5:double die_days=6:double high_20days=7:double low_20days=8:double"
     " high_his=9:double low_his=10:double zaf_90days=11:double zaf_180days=12:double"
     " zaf_365days=13:double zb_state=14:double[packed]"},
    {"repository.message.PBCurrStockDataExAndCalc", "hq=1:CurrStockDataEx calc=2:PBCalcZafData"},
    {"repository.message.PBCurrStockAndCalcDataList", "entrys=1:PBCurrStockDataExAndCalc[]"},
    {"repository.message.PBKcbDataEx",
     "market=1:string stkcode=2:string time=3:int64 status=4:int32 tickcount=5:int64"
     " price=6:double amt=7:double vol=8:double nowAmt=9:double nowVol=10:double"
     " buyvol=11:double sellvol=12:double bsDirect=13:int32 volume=14:double orderNum=15:int64"
     " orderNo=16:int64 orderVolArray=17:int64[packed]"},
    {"station.message.SubHq",
     "market=1:string stkcode=2:string status=3:int32 time=4:int64 inOut=5:int32 tickId=6:int32"
     " tickId_Match=7:int32 preClose=8:double open=9:double high=10:double low=11:double"
     " latest=12:double rise1m=13:double rise2m=14:double rise3m=15:double rise4m=16:double"
     " rise5m=17:double avgPrice=18:double priceDiff=19:double upLimit=20:double"
     " downLimit=21:double preSettle=22:double settle=23:double ttlVol=24:int64 vol=25:int64"
     " ttlAmt=26:double amt=27:double inside=28:int64 outside=29:int64 preHoldVol=30:int64"
     " holdVol=31:int64 volDiff=32:int64 ttlBuyVol=33:int64 ttlSellVol=34:int64"
     " avgBuyPrice=35:double avgSellPrice=36:double buyPriceCount=37:int64"
     " sellPriceCount=38:int64 buyOrderCount=39:int64 sellOrderCount=40:int64"
     " buyPrices=41:double[packed] buyVol=42:int64[packed] sellPrices=43:double[packed]"
     " sellVol=44:int64[packed] buyQueue=45:int64[packed] sellQueue=46:int64[packed]"
     " fundPreNet=47:double fundNet=48:double indexUpCount=49:int32 indexLevelCount=50:int32"
     " indexDownCount=51:int32"},
    {"station.message.SubHqList", "entrys=1:SubHq[]"},
    {"station.message.MDEntryLastPrice", "market=1:string stkcode=2:string lastprice=3:double"},
    {"station.message.PBLastPrice", "entrys=1:MDEntryLastPrice[]"},
    {"station.message.PBDeepMarketData",
     "market=1:string stkcode=2:string bidPriceEntry=3:double[packed] bidVolEntry=4:int64[packed]"
     " askPriceEntry=5:double[packed] askVolEntry=6:int64[packed] amt=7:double vol=8:int64"
     " lastprice=9:double preClose=10:double open=11:double"},
    {"station.message.TimeChart", "timechatRow=1:TimeChatRow[]"},
    {"station.message.TimeChart.TimeChatRow",
     "market=1:string stkcode=2:string date=3:int32 minute=4:int32 latest=5:double"
     " preClose=6:double avg=7:double vol=8:int64 amt=9:double holdVol=10:int64 buyVol=11:int64"
     " sellVol=12:int64 insideVol=13:int64 outsideVol=14:int64 totalAmt=15:double"
     " totalVol=16:int64 ctrl=17:int32 lead=18:double"},
    {"repository.message.PBTickData",
     "market=1:string stkcode=2:string date=3:int32 minute=4:int32 milSec=5:int32"
     " nowPrice=6:double nowVol=7:int64 volInStockDif=8:int64 inOutFlag=9:int32"},
    {"repository.message.PBFbbAns", "entrys=1:PBTickData[] totalTickNum=2:int64 lastTickKey=3:int64"},
    {"repository.message.PBPriceVolTable",
     "market=1:string stkcode=2:string price=3:double volume=4:int64 inVol=5:int64 outVol=6:int64"},
    {"repository.message.PBFjbAns", "entrys=1:PBPriceVolTable[]"},
    {"repository.message.PBPK", "now=1:float vol=2:float num=3:int32"},
    {"repository.message.PBMultiPKAns",
     "market=1:string stkcode=2:string buyEntrys=3:PBPK[] sellEntrys=4:PBPK[]"},
    {"repository.message.PBZhGrid", "market=1:string stkcode=2:string now=3:float other=4:float"},
    {"repository.message.PBZhSortAns", "entrys=1:PBZhGrid[]"},
    {"repository.message.StkInfo",
     "market=1:string stkcode=2:string name=3:string engName=4:string engAbbr=5:string"
     " unit=6:int32 volBase=7:double precise=8:int32 close=9:double tick=10:double"
     " fz=11:int32[packed]"},
    {"repository.message.PBCodeAns", "entrys=1:StkInfo[]"},
    {"repository.message.FinanceInfo",
     "market=1:string stkcode=2:string ActiveCapital=3:float addr=4:int32 hy=5:int32"
     " updateDate=6:int32 startDate=7:int32 zgb=8:float gjg=9:float fqrfrg=10:float"
     " frg=11:float bg=12:float hg=13:float zgg=14:float zzc=15:float ldzc=16:float"
     " gdzc=17:float wxzc=18:float cqtz=19:float ldfz=20:float cqfz=21:float zbgjj=22:float"
     " jzc=23:float zysy=24:float zyly=25:float qtly=26:float yyly=27:float tzsy=28:float"
     " btsy=29:float yywsz=30:float snsytz=31:float lyze=32:float shly=33:float jly=34:float"
     " wfply=35:float tzmgjz=36:float HalfYearFlag=37:float"},
    {"repository.message.PBBaseFinanceAns", "entrys=1:FinanceInfo[]"},
    {"station.message.CWData",
     "date=1:int32 type=2:int32 B01=3:float B02=4:float B03=5:float B04=6:float"},
    {"station.message.GbbqInfo", "market=1:string stkcode=2:string entrys=3:CWData[]"},
    {"station.message.PBGbbqAns", "entrys=1:GbbqInfo[]"},
    {"repository.message.HostmoreAns",
     "errflag=1:string market=2:string da_year=3:int32 da_day=4:string da_mon=5:string"
     " ti_min=6:string ti_hour=7:string ti_hund=8:string ti_sec=9:string common=10:int32[packed]"
     " qt=11:int32 byesterday=12:string infdate=13:int32 infhms=14:int32"},
    {"repository.message.HostmoreList", "entrys=1:HostmoreAns[]"},
    {"repository.message.AuctionRow",
     "market=1:string stkcode=2:string time=3:int64 nowPrice=4:double nowVol=5:double"
     " unsuitVol=6:double unsuitBS=7:int32"},
    {"repository.message.AuctionData", "entrys=1:AuctionRow[]"},
};

}  // namespace quorin::testing

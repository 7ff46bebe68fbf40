#include "formula/compiler/store_schema.h"

#define GROUP_TABLE(n)                                                                       \
    {                                                                                        \
        n, "create table " n " (gtype long, subtype long, nkey long primary key, "          \
           "szgrp varchar(255), intro text);"                                               \
    }

const StoreTable kStoreTables[] = {
    {"Formular",
     "create table Formular (id INTEGER PRIMARY KEY ASC AUTOINCREMENT, nset int, code varchar(60), "
     "name varchar(100), level int, userlevel int, flag char, nparam int, nout int, status text, "
     "author varchar(20), ndrawmode int, ndelstatus int, expiredate long, date long, crypt char, "
     "passwd blob, digest blob, szgrp varchar(255), ngrp long, amtlimit real(50), vollimit long, "
     "fHuaDian float(50), timevalid long, param text, source text, gridinfo varchar(100), "
     "frmdll varchar(255), introdue text, binary blob, other text);"},
    {"ParaInfo",
     "create table ParaInfo (nset int, code varchar(60), pcode varchar(60), pname varchar(100), "
     "ptype char, pval varchar(255), pdef varchar(255), pmin varchar(255), pmax varchar(255), "
     "pstep varchar(255), pmval text, pintro text);"},
    {"OutInfo",
     "create table OutInfo (nset int, code varchar(60), ocode varchar(60), oname varchar(100), "
     "otype char, oval varchar(255), octrl varchar(255));"},
    {"FuncInfo",
     "create table FuncInfo (id INTEGER PRIMARY KEY, ftype long, fcode varchar(60), "
     "fname varchar(100), szgrp varchar(255), ngrp long, fparam varchar(20), fintro text);"},
    {"VBInfo",
     "create table VBInfo (id INTEGER PRIMARY KEY, vtype long, vcode varchar(60), "
     "vname varchar(100), szgrp varchar(255), ngrp long, vsrc text, vintro text);"},
    GROUP_TABLE("GroupInfo"),
    GROUP_TABLE("GroupInfo1"),
    GROUP_TABLE("GroupInfo2"),
    GROUP_TABLE("GroupInfo3"),
    GROUP_TABLE("GroupInfo4"),
    GROUP_TABLE("GroupInfo5"),
};

const int kStoreTableCount = int(sizeof(kStoreTables) / sizeof(kStoreTables[0]));

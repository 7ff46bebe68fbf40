-- The user-block database the quote library ships (resource ":/res/block"),
-- copied into a user's data folder on first start. Built into
-- data/block/block by scripts/make-block-db.
create table lzjy([zhcode] integer primary key autoincrement,[zhname] char(32),[date] integer,[username] char(32));
create table lzjydetail([zhcode] integer ,[code] char(32),[stocknum] integer);
create table stock([id] integer not null,[setcode] integer not null,[code] char(32) not null,[nkey] bigint not null,[date] integer not null,[xh] integer, primary key(id,code,nkey) on conflict replace);
create table block([id] integer unique not null,[name] char(32) unique not null,[key] char(32) unique not null, primary key(id) on conflict replace);
insert into block values(9002,'自选股','自选股');
insert into block values(9999,'条件股','条件股');
-- The first watch list: a Shanghai stock, the Shanghai composite and the
-- Shenzhen component index, with their stock keys.
insert into stock values(9002,1,'600000',-782177747937919701,20200609,1);
insert into stock values(9002,1,'000001',1156124152008337778,20200609,2);
insert into stock values(9002,0,'399001',-1362960565450824978,20200609,3);

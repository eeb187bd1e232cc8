[Program]
Version=Ostrelog V1.0
TableVersion=1.01
ActiveBand=1
ActiveMode=0
ActiveOperator=Q9OP

[General]
TName=Marathon
TDateStart=2026-05-02
PCall=Q9ABC
PWWL=JN75DS
ContestType=1

[ResponsibleOperator]
RName=Ana
RCity=Ljubljana

[EquipementBand4]
Band=1
SPowe=100
SAnte=4x17el
; a comment
[EquipementBand99]
Band=$1

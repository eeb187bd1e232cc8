CALL          UL1           UL2           BAND_QRV (2,70,23,13,9,6,3,uW)
---------------------------------------------------------------------
Q51ABC        JN76TO        JN76TP        11100000
Q51ABD        JN76HB                      11000000
Q51XYZ        JN75OS                      10000000
Q52DEF        JN65VM                      11110000
Q53GHI        JN86CR                      11000000
Q54JKL        JN76TO                      10000000
Q55MNO        JN75DS        JN75ES        11111110
Q56PQR        JN66WB                      10100000
Q57STU        JN76WF                      10000000
Q58VWX        JN75LX                      11000000

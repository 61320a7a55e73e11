-- Una tabla que existe y una que no: el constructor debe detenerse.
CREATE TABLE Existe (x LONG);
INSERT INTO NoExiste VALUES (1);

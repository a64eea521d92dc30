-- One table of the column kinds that surprise a database/sql reader, with one row of
-- values and one of NULLs (tests/go_judge/consumer_test.cpp).
DROP DATABASE IF EXISTS go_consumer;
CREATE DATABASE go_consumer CHARACTER SET utf8mb4;
USE go_consumer;
CREATE TABLE consumer_item (
  id INT UNSIGNED NOT NULL PRIMARY KEY COMMENT 'unsigned',
  big BIGINT UNSIGNED NOT NULL,
  name VARCHAR(32) NULL,
  qty INT NULL,
  created DATETIME NULL,
  flags BIT(8) NOT NULL,
  active BOOL NOT NULL,
  price DECIMAL(20,2) NOT NULL COMMENT 'money',
  doc JSON NULL
) ENGINE=InnoDB;
INSERT INTO consumer_item VALUES
  (1, 18446744073709551615, 'first', 5, '2024-01-02 03:04:05', b'00000101', TRUE,
   12345678901234567.89, '{"k": 1}'),
  (2, 7, NULL, NULL, NULL, b'1', FALSE, 0.10, NULL);

-- The Go judge's schema on the real server: every mapped type the server reports, types
-- outside the map, and hostile column names, table names and comments. Table names carry
-- "gj" because the column query does not restrict the schema: they must not clash with
-- the tables of other test groups on the same server.
DROP DATABASE IF EXISTS go_judge;
CREATE DATABASE go_judge CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE go_judge;

CREATE TABLE gj_all_types (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY COMMENT 'row number',
  c_int INT COMMENT 'int', c_integer INTEGER COMMENT 'integer (reported as int)',
  c_tinyint TINYINT, c_smallint SMALLINT, c_mediumint MEDIUMINT, c_bigint BIGINT,
  c_int_unsigned INT UNSIGNED COMMENT 'reported as int', c_bool BOOL COMMENT 'reported as tinyint',
  c_bit BIT(3), c_enum ENUM('a', 'b'), c_set SET('x', 'y'), c_varchar VARCHAR(20),
  c_char CHAR(4), c_tinytext TINYTEXT, c_mediumtext MEDIUMTEXT, c_text TEXT,
  c_longtext LONGTEXT, c_blob BLOB, c_mediumblob MEDIUMBLOB, c_longblob LONGBLOB,
  c_date DATE, c_datetime DATETIME, c_timestamp TIMESTAMP NULL, c_float FLOAT,
  c_double DOUBLE, c_decimal DECIMAL(10, 2), c_binary BINARY(8), c_varbinary VARBINARY(8),
  c_year YEAR COMMENT 'outside the map', c_time TIME COMMENT 'outside the map',
  c_tinyblob TINYBLOB COMMENT 'outside the map', c_json JSON COMMENT 'reported as longtext'
) COMMENT 'every type';

CREATE TABLE gj_hostile (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY COMMENT 'key',
  `line``tick` VARCHAR(10) COMMENT 'back`quote in the name',
  `say "hi"` INT COMMENT 'quotes "inside" and \'single\'',
  `back\slash` INT COMMENT 'a \\ backslash',
  `with blank` CHAR(2) COMMENT 'line one\nline two',
  `crlf` DATE COMMENT 'windows\r\nbreak\r',
  `新名` DATETIME COMMENT '中文注释：新名字',
  `ümläut_été` FLOAT COMMENT 'café',
  `1st` DOUBLE COMMENT 'leading digit',
  `_` INT COMMENT 'underscore alone',
  `__x__` INT COMMENT 'empty segments',
  `user_id` INT COMMENT '',
  `userId` INT COMMENT 'same CamelCase as user_id',
  `a b` INT COMMENT 'blank',
  `a-b` INT COMMENT 'same identifier as a b',
  `*/ //` INT COMMENT '*/ /* // `x` \\n',
  `"` INT COMMENT '"',
  `\\` INT COMMENT '\\',
  ```` INT COMMENT '`',
  `Ωmega_ǆ` INT COMMENT 'Greek capital, dz digraph',
  `tab	in` INT COMMENT 'tab\tin comment'
) COMMENT 'names that break careless generators';

CREATE TABLE gj_dotless (
  `ıd` INT NOT NULL PRIMARY KEY COMMENT 'dotless i, then d: a key column',
  `ids` INT COMMENT 'no key'
);

CREATE TABLE `订单_gj_明细` (
  id INT NOT NULL PRIMARY KEY COMMENT '主键',
  `数量` SMALLINT COMMENT '数量\n（件）'
);

CREATE TABLE `gj order items` (qty SMALLINT COMMENT 'table name with blanks');

CREATE TABLE `gj``tick` (v VARCHAR(3) COMMENT 'table name with a backquote');

CREATE TABLE gj_readers (
  id INT NOT NULL PRIMARY KEY COMMENT 'key',
  `version` INT COMMENT 'optimistic locking to xorm, unless quoted',
  `Created` DATETIME, `deleted` TIMESTAMP NULL, `default` INT, `uuid` UUID, `time` TIME,
  `year` YEAR, `loc` POINT COMMENT 'a type xorm does not know', `addr` INET6,
  `comment` INET4 COMMENT 'keyword and unknown type', `ſet` INT COMMENT 'SET to xorm',
  `a, b` INT, `x,y` INT, `x,z` INT, `x_y` INT COMMENT 'keeps its key against x,y',
  `q"q` INT, `-` INT, `ϴ` INT, `θ` INT COMMENT 'lower case of the one before',
  `ẞ` INT, `ß` INT COMMENT 'lower case of the one before', `f(x` INT, `f(x)` INT,
  ` nbsp` INT COMMENT 'leading no-break space', `it's` INT COMMENT 'no xorm syntax carries it',
  `gj_year` YEAR COMMENT 'named like another model', `shape` GEOMETRY, `blob100` BLOB(100),
  `extends_from` VARCHAR(5) COMMENT 'an embedded struct to the older xorm, unless quoted',
  `ExtendsTo` INT
);

-- A column named like its own table, of a type outside the map.
CREATE TABLE gj_year (`gj_year` YEAR);

-- "/" in a table name: the model file stays in the model directory.
CREATE TABLE `gj/slash` (id INT NOT NULL PRIMARY KEY);

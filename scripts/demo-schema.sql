-- Example schema for scripts/demo: a small shop. Between them the tables use every MySQL
-- type that the type map knows and that the server reports as a column's data type, plus
-- two that it does not know (year and time); comments are in Chinese and English, and one
-- holds a line break. The column "version" is a keyword to xorm's tag reader.
CREATE DATABASE IF NOT EXISTS demo_shop CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE demo_shop;

CREATE TABLE user_info (
  id         BIGINT UNSIGNED NOT NULL AUTO_INCREMENT COMMENT '用户编号',
  user_name  VARCHAR(64)     NOT NULL COMMENT '用户名',
  nick_name  CHAR(32)        NULL     COMMENT 'display name',
  age        TINYINT UNSIGNED NULL    COMMENT '年龄',
  gender     ENUM('unknown', 'male', 'female') NOT NULL DEFAULT 'unknown' COMMENT '性别',
  interests  SET('books', 'music', 'sports') NULL COMMENT 'what the user likes',
  balance    DECIMAL(12, 2)  NOT NULL DEFAULT 0 COMMENT '账户余额（元）',
  birthday   DATE            NULL     COMMENT '生日',
  bio        TEXT            NULL     COMMENT 'Self introduction shown on the profile page
个人简介，最多 500 字',
  avatar     MEDIUMBLOB      NULL     COMMENT 'avatar image',
  created_at DATETIME        NOT NULL DEFAULT CURRENT_TIMESTAMP COMMENT '注册时间',
  updated_at TIMESTAMP       NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP COMMENT 'last change',
  PRIMARY KEY (id)
) COMMENT '用户信息';

CREATE TABLE shop_order (
  id          INT            NOT NULL AUTO_INCREMENT COMMENT 'row number',
  order_no    CHAR(20)       NOT NULL COMMENT '订单号',
  buyer_id    BIGINT UNSIGNED NOT NULL COMMENT '买家（user_info.id）',
  item_count  SMALLINT       NOT NULL COMMENT '商品件数',
  points      MEDIUMINT      NOT NULL DEFAULT 0 COMMENT 'loyalty points earned',
  total_price DECIMAL(12, 2) NOT NULL COMMENT '订单总价',
  weight_kg   FLOAT          NULL     COMMENT 'shipping weight',
  distance_km DOUBLE         NULL     COMMENT '配送距离',
  status_bits BIT(8)         NOT NULL DEFAULT b'0' COMMENT 'status flags',
  note        TINYTEXT       NULL     COMMENT '买家留言',
  paid_at     DATETIME       NULL     COMMENT '支付时间',
  PRIMARY KEY (id)
) COMMENT 'orders';

CREATE TABLE order_item (
  id          BIGINT          NOT NULL AUTO_INCREMENT COMMENT '',
  order_id    INT             NOT NULL COMMENT '所属订单',
  sku_code    VARBINARY(32)   NOT NULL COMMENT 'stock keeping unit',
  checksum    BINARY(16)      NULL     COMMENT 'MD5 of the item snapshot',
  title       VARCHAR(200)    NOT NULL COMMENT '商品标题',
  description MEDIUMTEXT      NULL     COMMENT 'item description',
  snapshot    LONGTEXT        NULL     COMMENT '下单时的商品快照',
  thumbnail   BLOB            NULL     COMMENT '缩略图',
  original    LONGBLOB        NULL     COMMENT 'original picture',
  made_in     YEAR            NULL     COMMENT '生产年份',
  ship_window TIME            NULL     COMMENT 'delivery time of day',
  version     INT             NOT NULL DEFAULT 1 COMMENT 'row version',
  PRIMARY KEY (id)
) COMMENT '订单明细';

-- Quorvane database: every table the program reads and writes, with the rows a
-- new shop starts with. Amounts are REAL, dates are text 'yyyy-MM-dd HH:mm:ss',
-- product codes are 64-bit integers. Columns that people type and the program
-- compares ignoring case are COLLATE NOCASE. Column order matters: several
-- tables are read by position.
--
-- Indexes written "CREATE INDEX IF NOT EXISTS" on one line are also created
-- when an existing database is opened (they came after its delivery).

-- A stored sale takes its stock down with an upsert that offers only
-- Producto_ID and cant: a NOT NULL or CHECK column added here without a
-- default would refuse every sale.
CREATE TABLE Productos (
  Producto_ID INTEGER PRIMARY KEY,
  descripcion TEXT COLLATE NOCASE,
  precio REAL,
  Rubro_ID INTEGER,
  cant INTEGER,
  codigo_alternativo INTEGER,
  cant_promo INTEGER,
  precio_promo REAL
);
CREATE INDEX Productos_codigo_alternativo ON Productos(codigo_alternativo);
-- The product window lists products by description (then code); products
-- are found by category.
CREATE INDEX IF NOT EXISTS Productos_descripcion ON Productos(descripcion);
CREATE INDEX IF NOT EXISTS Productos_rubro ON Productos(Rubro_ID);
-- The same list read in its order with each row's category on the index
-- itself: the keys of its block starts are read, and a jump steps over rows,
-- without visiting the table.
CREATE INDEX IF NOT EXISTS Productos_lista ON Productos(descripcion, Producto_ID, Rubro_ID);

CREATE TABLE Rubros (
  rubro_id INTEGER PRIMARY KEY AUTOINCREMENT,
  descripcion TEXT COLLATE NOCASE,
  descuento INTEGER
);

CREATE TABLE producto (
  producto_id INTEGER,
  lote_id INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE Lote_Producto (
  lote_id INTEGER,
  producto_id INTEGER,
  precio_lote REAL,
  cantidad_lote INTEGER,
  fecha_vencimiento TEXT,
  fecha_compra TEXT,
  Proveedor_id INTEGER
);
CREATE INDEX Lote_Producto_lote ON Lote_Producto(lote_id);

CREATE TABLE Lote_Producto_historico (
  Lote_ID INTEGER,
  Producto_ID INTEGER,
  Precio_lote REAL,
  Cantidad_lote INTEGER,
  Fecha_vencimiento TEXT,
  Cantidad_actual INTEGER,
  Fecha_compra TEXT
);

CREATE TABLE Proveedores (
  proveedor_id INTEGER PRIMARY KEY AUTOINCREMENT,
  proveedor_nombre TEXT COLLATE NOCASE,
  proveedor_contacto TEXT,
  proveedor_direccion TEXT,
  proveedor_dias TEXT,
  proveedor_telefono TEXT,
  activo TEXT COLLATE NOCASE
);

CREATE TABLE Usuarios (
  vendedor_id INTEGER PRIMARY KEY AUTOINCREMENT,
  usuario TEXT COLLATE NOCASE,
  "contraseña" TEXT,
  perfil INTEGER,
  nomyape TEXT COLLATE NOCASE,
  direccion TEXT,
  telefono TEXT,
  activo TEXT COLLATE NOCASE
);

CREATE TABLE Perfiles (
  Perfil_id INTEGER,
  Descripcion TEXT
);

CREATE TABLE vendedor (
  vendedor_id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT,
  Apellido TEXT,
  Direccion TEXT,
  Telefono TEXT
);

CREATE TABLE ventas (
  venta_id INTEGER PRIMARY KEY AUTOINCREMENT,
  pedido_id INTEGER,
  vendedor_id INTEGER,
  fecha_venta TEXT,
  Total_Factura REAL,
  Total_Costo REAL
);
CREATE INDEX ventas_pedido ON ventas(pedido_id);
CREATE INDEX ventas_vendedor ON ventas(vendedor_id);
CREATE INDEX IF NOT EXISTS ventas_fecha ON ventas(fecha_venta);

CREATE TABLE ventas_historico (
  venta_id INTEGER,
  pedido_id INTEGER,
  vendedor_id INTEGER,
  fecha_venta TEXT,
  Total_Factura REAL,
  Total_Costo REAL
);
CREATE INDEX ventas_historico_venta ON ventas_historico(venta_id);
CREATE INDEX ventas_historico_fecha ON ventas_historico(fecha_venta);
CREATE INDEX IF NOT EXISTS ventas_historico_vendedor_fecha ON ventas_historico(vendedor_id, fecha_venta);
-- The stock tracking reads the archived lines by product, each with its sale.
CREATE INDEX IF NOT EXISTS ventas_historico_pedido ON ventas_historico(pedido_id);

CREATE TABLE Pedido (
  Pedido_ID INTEGER,
  Producto_ID INTEGER,
  Lote_ID INTEGER,
  cantidad INTEGER,
  importe REAL,
  precio_momento REAL,
  desc_momento REAL,
  precio_costo REAL
);
CREATE INDEX Pedido_pedido ON Pedido(Pedido_ID);

CREATE TABLE Pedido_historico (
  Pedido_ID INTEGER,
  Producto_ID INTEGER,
  Lote_ID INTEGER,
  cantidad INTEGER,
  importe REAL,
  precio_momento REAL,
  desc_momento REAL,
  precio_costo REAL
);
CREATE INDEX Pedido_historico_pedido ON Pedido_historico(Pedido_ID);
CREATE INDEX IF NOT EXISTS Pedido_historico_producto ON Pedido_historico(Producto_ID);

CREATE TABLE Anulados (
  anula_id INTEGER PRIMARY KEY AUTOINCREMENT,
  producto_id INTEGER,
  vendedor_id INTEGER,
  fecha_venta TEXT,
  cantidad INTEGER,
  monto REAL,
  venta_id INTEGER,
  fecha_anulacion TEXT,
  motivo TEXT
);

CREATE TABLE facturas (
  venta_id INTEGER,
  tipo_imp INTEGER,
  num_venta TEXT,
  razon_social TEXT,
  domicilio TEXT,
  cuit TEXT
);
CREATE INDEX facturas_venta ON facturas(venta_id);

CREATE TABLE tipo_imp (
  id INTEGER,
  descrip TEXT
);

CREATE TABLE temp_factura (
  venta_id INTEGER,
  vendedor_id INTEGER,
  fecha TEXT,
  total_factura REAL,
  producto_id INTEGER,
  cantidad INTEGER,
  precio REAL,
  precio_pagado REAL
);

CREATE TABLE Totalizadora_Cierre (
  totalizadora_id INTEGER PRIMARY KEY AUTOINCREMENT,
  vendedor_id INTEGER,
  rubro_id INTEGER,
  monto REAL,
  fecha_cierre TEXT
);
CREATE INDEX IF NOT EXISTS Totalizadora_Cierre_fecha ON Totalizadora_Cierre(fecha_cierre);

CREATE TABLE Cierre_Caja_Historial (
  cierre_id INTEGER,
  vendedor_id INTEGER,
  Importe REAL,
  cantidad INTEGER,
  fecha TEXT
);

CREATE TABLE logs_vendedores (
  vendedor_id INTEGER,
  fecha TEXT,
  hora TEXT,
  tipo INTEGER,
  monto REAL
);

CREATE TABLE tipo_login (
  id INTEGER,
  "desc" TEXT
);

CREATE TABLE config (
  imp_ticket INTEGER,
  imp_ticket_default INTEGER,
  conf_desc INTEGER,
  imp_desc INTEGER,
  idioma INTEGER,
  cant_por INTEGER,
  c_caja INTEGER
);

CREATE TABLE datosEmpresa (
  empresa_id INTEGER,
  nombreEmpresa TEXT,
  direccion TEXT,
  telefono TEXT,
  email TEXT,
  cuit TEXT,
  ingresosBrutos TEXT,
  fechaInicio TEXT,
  numeracion_factura TEXT
);

CREATE TABLE reporte_producto_dia (
  producto_id INTEGER,
  cantidad INTEGER,
  importe REAL
);

CREATE TABLE Reporte_Totalizadora_Cierre (
  vendedor_id INTEGER,
  rubro_id INTEGER,
  monto REAL,
  fecha_cierre TEXT
);

CREATE TABLE reporte_cierre_final (
  id TEXT,
  rubro_desc TEXT,
  monto_pro REAL,
  detalle TEXT,
  monto_anu REAL,
  monto_ven REAL
);

-- Reference rows of a new shop: Spanish, ticket question on with "Yes" as
-- the default answer, discounts on, totals with and without discount, the
-- cash-close detail shown to sellers, "*" and "/" stepping by 5.
INSERT INTO config VALUES (1, 1, 1, 1, 1, 5, 1);
INSERT INTO datosEmpresa VALUES (1, 'Mi Comercio', '', '', '', '', '', '', '0001-');
INSERT INTO Perfiles VALUES (1, 'Administrador');
INSERT INTO Perfiles VALUES (2, 'Usuario');
INSERT INTO tipo_login VALUES (1, 'Ingreso al Sistema');
INSERT INTO tipo_login VALUES (2, 'Cierre de Caja');
INSERT INTO tipo_login VALUES (3, 'Anulacion de Boleta');
INSERT INTO tipo_login VALUES (4, 'Borrado Total de Movimientos');
INSERT INTO tipo_login VALUES (5, 'Borrado de Productos');
INSERT INTO tipo_login VALUES (6, 'Stock en Cero');
INSERT INTO tipo_login VALUES (7, 'Borrado de Compra');
INSERT INTO tipo_login VALUES (8, 'Intervencion del Administrador');
INSERT INTO tipo_imp VALUES (1, 'Consumidor Final');
INSERT INTO tipo_imp VALUES (2, 'Responsable Inscripto');
INSERT INTO tipo_imp VALUES (3, 'Monotributista');
INSERT INTO tipo_imp VALUES (4, 'Exento');
-- The administrator's password hash is written when the database is delivered.
INSERT INTO Usuarios (vendedor_id, usuario, "contraseña", perfil, nomyape, direccion, telefono, activo)
  VALUES (1, 'admin', '', 1, 'Administrador', '', '', 'Si');

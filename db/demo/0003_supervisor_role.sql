-- The demo supervisor controls the period (lock date, unposting, year balances); the administrator is a
-- supervisor through velmar_admin.
grant velmar_supervisor to supervisor;

#include "support/testdatabase.h"

#include <gtest/gtest.h>

// The installer's first migration: every schema, the one-row dual and the operator role.
TEST(Foundation, SchemasDualAndRole)
{
    TestDatabase db("test_foundation");
    for (const char *schema : {"orvena_db1", "orvena_db2", "orvena_db3", "orvena_db4", "krdl02", "krdl99", "rekena"})
        EXPECT_EQ(db.scalar(std::string("select count(*) from pg_namespace where nspname='") + schema + "'"), "1")
            << schema;
    EXPECT_EQ(db.scalar("select count(*) from dual"), "1");
    EXPECT_EQ(db.scalar("select count(*) from pg_roles where rolname='velmar_operator'"), "1");
}

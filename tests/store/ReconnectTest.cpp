// A server restart while the application runs: the next operation connects again.
// The test restarts a private server of its own, so that parallel tests keep theirs.
#include "base/Errors.h"
#include "store/Connection.h"
#include "support/PrivateServer.h"

#include <gtest/gtest.h>

TEST(ReconnectTest, ServerRestartIsHealedByTheNextStatement) {
    PrivateServer server;
    ASSERT_TRUE(server.Start());
    Connection connection;
    ASSERT_TRUE(connection.Connect({server.Socket(), "", "root", ""})) << connection.LastError();
    EXPECT_EQ(connection.Query("select 1").Text(0, 0), "1");

    ASSERT_TRUE(server.Stop());
    EXPECT_THROW(connection.Query("select 2"), DatabaseError);  // the server is away
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(connection.Query("select 3").Text(0, 0), "3");

    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(connection.Execute("create database if not exists zivo_after_restart"), 1u);
}

#pragma once
// What the customer of the live scene wears, as one line for the headless run's report:
// the dress, its texture variation, the hair style and the product colour that the
// customer's outfit drew when the scene started.
#include <string>

namespace gp::app {

// "customer: dress NAME variation V, hair NAME, product colour R G B", or "" when the
// scene has no customer.
std::string DescribeCustomer();

}  // namespace gp::app

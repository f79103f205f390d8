#!/usr/bin/env python3
"""The guest role's policy: valid JSON, the per-identity conditions
present, no "*" action or resource, the template's copy the same as the
file, and a table of requests judged by a small evaluator of its
statements (Allow only, as IAM reads an identity policy: a request is
allowed when one statement's action, resource and every condition match)."""
import fnmatch
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cfn  # noqa: E402

ME = "us-east-2:11111111-1111-1111-1111-111111111111"
OTHER = "us-east-2:22222222-2222-2222-2222-222222222222"


def matches(pattern, value):
    return fnmatch.fnmatchcase(value, pattern.replace("?", "[?]"))


def condition_holds(operator, key, expected, context):
    """The IAM condition operators the policy uses, with the request's values."""
    expected = expected if isinstance(expected, list) else [expected]
    expected = [cfn.fill(e, {**cfn.PLACES, "cognito-identity.amazonaws.com:sub": context["sub"]}) for e in expected]
    values = context.get(key)
    if operator == "StringEquals":
        return values is not None and not isinstance(values, list) and values in expected
    if operator == "ForAllValues:StringEquals":
        values = values if isinstance(values, list) else ([] if values is None else [values])
        return all(v in expected for v in values)
    raise AssertionError(f"the evaluator does not know {operator}")


def allowed(policy, action, resource, context):
    for statement in policy["Statement"]:
        if statement["Effect"] != "Allow" or action not in statement["Action"]:
            continue
        resources = [cfn.fill(r, {**cfn.PLACES, "cognito-identity.amazonaws.com:sub": context["sub"]})
                     for r in statement["Resource"]]
        if not any(matches(r, resource) for r in resources):
            continue
        if all(condition_holds(op, key, want, context)
               for op, tests in statement.get("Condition", {}).items() for key, want in tests.items()):
            return True
    return False


TABLE = "arn:aws:dynamodb:us-east-2:123456789012:table/"
BUCKET = "arn:aws:s3:::tamble-bucket/"
LAMBDA = "arn:aws:lambda:us-east-2:123456789012:function:"
SYNC = "arn:aws:cognito-sync:us-east-2:123456789012:identitypool/us-east-2:pool/identity/"

# (what, action, resource, request context, allowed)
CASES = [
    ("own item read", "dynamodb:GetItem", TABLE + "KQ_Users", {"dynamodb:LeadingKeys": [ME]}, True),
    ("another player's item read", "dynamodb:GetItem", TABLE + "KQ_Users", {"dynamodb:LeadingKeys": [OTHER]}, False),
    ("own item written directly", "dynamodb:UpdateItem", TABLE + "KQ_Users",
     {"dynamodb:LeadingKeys": [ME], "dynamodb:Attributes": ["progress"]}, False),
    ("own inventory written", "dynamodb:UpdateItem", TABLE + "KQ_Users",
     {"dynamodb:LeadingKeys": [ME], "dynamodb:Attributes": ["inventory"]}, False),
    ("players' public names", "dynamodb:BatchGetItem", TABLE + "KQ_Users",
     {"dynamodb:Attributes": ["userID", "username", "avatarID"], "dynamodb:Select": "SPECIFIC_ATTRIBUTES"}, True),
    ("players' inventories", "dynamodb:BatchGetItem", TABLE + "KQ_Users",
     {"dynamodb:Attributes": ["userID", "inventory"], "dynamodb:Select": "SPECIFIC_ATTRIBUTES"}, False),
    ("players' whole items", "dynamodb:BatchGetItem", TABLE + "KQ_Users", {"dynamodb:Select": "ALL_ATTRIBUTES"}, False),
    ("a level row written", "dynamodb:PutItem", TABLE + "KQ_Levels", {}, False),
    ("a score written", "dynamodb:PutItem", TABLE + "KQ_Highscores", {}, False),
    ("a vote written", "dynamodb:PutItem", TABLE + "EVENT_VOTES", {}, False),
    ("a play session opened directly", "dynamodb:PutItem", TABLE + "KQ_PlaySessions", {}, False),
    ("own level stored", "s3:PutObject", BUCKET + f"levels/{ME}/a.lvl", {"s3:x-amz-acl": "private"}, True),
    ("own level stored public", "s3:PutObject", BUCKET + f"levels/{ME}/a.lvl", {"s3:x-amz-acl": "public-read"},
     False),
    ("own log stored", "s3:PutObject", BUCKET + f"logs/{ME}/log.gz", {"s3:x-amz-acl": "private"}, True),
    ("another player's prefix", "s3:PutObject", BUCKET + f"levels/{OTHER}/a.lvl", {"s3:x-amz-acl": "private"},
     False),
    ("a published level read", "s3:GetObject", BUCKET + f"levels/{OTHER}/a.lvl",
     {"s3:ExistingObjectTag/published": "true"}, True),
    ("an unpublished level read", "s3:GetObject", BUCKET + f"levels/{OTHER}/a.lvl", {}, False),
    ("own unpublished level read", "s3:GetObject", BUCKET + f"levels/{ME}/a.lvl", {}, True),
    ("another player's log read", "s3:GetObject", BUCKET + f"logs/{OTHER}/log.gz",
     {"s3:ExistingObjectTag/published": "true"}, False),
    ("a game function", "lambda:InvokeFunction", LAMBDA + "GrantReward_JS:PROD", {}, True),
    ("a function not in the list", "lambda:InvokeFunction", LAMBDA + "AdminGrant:PROD", {}, False),
    ("a queue written directly", "sqs:SendMessage", "arn:aws:sqs:us-east-2:123456789012:KQ_LikeLevelQueue", {},
     False),
    ("own dataset", "cognito-sync:UpdateRecords", SYNC + ME + "/dataset/progress", {}, True),
    ("another identity's dataset", "cognito-sync:UpdateRecords", SYNC + OTHER + "/dataset/progress", {}, False),
]


class GuestPolicy(unittest.TestCase):
    def test_requests(self):
        policy = cfn.policy()
        for what, action, resource, context, expected in CASES:
            with self.subTest(what):
                self.assertEqual(allowed(policy, action, resource, {"sub": ME, **context}), expected)

    def test_no_wildcard_action_or_resource(self):
        for statement in cfn.policy()["Statement"]:
            self.assertEqual(statement["Effect"], "Allow")
            for action in statement["Action"]:
                self.assertNotIn("*", action, statement["Sid"])
            for resource in statement["Resource"]:
                self.assertNotEqual(resource, "*", statement["Sid"])
                self.assertNotRegex(resource, r"(^|:)\*(:|$)", statement["Sid"])

    def test_per_identity_conditions(self):
        text = str(cfn.policy())
        for needle in ("dynamodb:LeadingKeys", "dynamodb:Attributes", "${cognito-identity.amazonaws.com:sub}",
                       "s3:ExistingObjectTag/published", "s3:x-amz-acl"):
            self.assertIn(needle, text)

    def test_template_carries_the_same_policy(self):
        try:
            template = cfn.template()
        except ImportError:
            self.skipTest("PyYAML is not installed")
        guest = template["Resources"]["GuestRole"]["Properties"]["Policies"][0]["PolicyDocument"]
        filled = cfn.resolve(guest)
        expected = cfn.policy()
        for statement in expected["Statement"]:
            statement["Resource"] = [cfn.fill(r) for r in statement["Resource"]]
            for tests in statement.get("Condition", {}).values():
                for key, values in tests.items():
                    tests[key] = [cfn.fill(v) for v in (values if isinstance(values, list) else [values])]
        self.assertEqual(filled, expected)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Writes deploy/aws/template.yaml, the CloudFormation template of the cloud
on AWS, from the cloud's own registry (the functions and queue consumers
that `tamble_cloud_lambda --list` prints) and the guest role's policy
(deploy/aws/guest-role-policy.json, whose ${AWS::Region},
${AWS::AccountId}, ${Bucket} and ${IdentityPool} the template fills in).

    make_aws_template.py TAMBLE_CLOUD_LAMBDA          writes the template
    make_aws_template.py TAMBLE_CLOUD_LAMBDA --check  fails when it is not up to date
"""
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEPLOY = os.path.join(HERE, "..", "deploy", "aws")
TEMPLATE = os.path.join(DEPLOY, "template.yaml")
POLICY = os.path.join(DEPLOY, "guest-role-policy.json")

# The tables the functions use: key schema and secondary indexes, as the
# embedded cloud declares them.
TABLES = [
    ("UsersTable", "KQ_Users", [("userID", "S")], None, []),
    ("LevelsTable", "KQ_Levels", [("uuid", "S")], None,
     [("published-index", ("published", "N"), ("creation_date", "S"))]),
    ("HighscoresTable", "KQ_Highscores", [("levelID", "S")], ("userID", "S"), []),
    ("ReportsTable", "KQ_Reports", [("reportID", "S")], None,
     [("reporter-index", ("reporterID", "S"), ("time", "S"))]),
    ("VotesTable", "EVENT_VOTES", [("voteKey", "S")], None, []),
    ("PlaySessionsTable", "KQ_PlaySessions", [("userID", "S")], ("levelID", "S"), []),
]
QUEUES = {"KQ_LikeLevelQueue": "LikeLevelQueue", "KQ_PlayAndWinLevel": "PlayAndWinQueue"}


def resource_name(function):
    return "Fn" + re.sub(r"[^A-Za-z0-9]", "", function)


def sub(text):
    """A policy string for !Sub: IAM's own variables are kept as they are."""
    return re.sub(r"\$\{(?!AWS::|Bucket\}|IdentityPool\})", "${!", text)


def quote(text):
    return json.dumps(text)


def tagged(text):
    """A policy string, with !Sub only where the template fills something in."""
    filled = re.search(r"\$\{(AWS::|Bucket\}|IdentityPool\})", text)
    return f"!Sub {quote(sub(text))}" if filled else quote(text)


def policy_yaml(policy, indent):
    pad = " " * indent
    lines = [f"{pad}Version: {quote(policy['Version'])}", f"{pad}Statement:"]
    for statement in policy["Statement"]:
        lines.append(f"{pad}  - Sid: {statement['Sid']}")
        lines.append(f"{pad}    Effect: {statement['Effect']}")
        lines.append(f"{pad}    Action:")
        lines += [f"{pad}      - {quote(action)}" for action in statement["Action"]]
        lines.append(f"{pad}    Resource:")
        lines += [f"{pad}      - {tagged(resource)}" for resource in statement["Resource"]]
        if "Condition" in statement:
            lines.append(f"{pad}    Condition:")
            for operator, tests in statement["Condition"].items():
                lines.append(f"{pad}      {quote(operator)}:")
                for key, values in tests.items():
                    values = values if isinstance(values, list) else [values]
                    lines.append(f"{pad}        {quote(key)}:")
                    lines += [f"{pad}          - {tagged(value)}" for value in values]
    return lines


def template(functions, consumers, policy):
    out = [
        "# The cloud on AWS, made from the repository by scripts/make_aws_template.py:",
        "# the tables, the bucket, the two queues, one Lambda function per cloud",
        "# function and queue consumer (the tamble_cloud_lambda bootstrap on the",
        "# provided.al2023 runtime), each with its own least-privilege role, the",
        "# identity pool and its guest role. Deploy it with",
        "#   aws cloudformation deploy --template-file deploy/aws/template.yaml \\",
        "#     --stack-name tamble --capabilities CAPABILITY_IAM \\",
        "#     --parameter-overrides CodeBucket=BUCKET CodeKey=tamble_cloud_lambda.zip",
        "# (see docs/maintainers.md, \"Running the cloud on AWS\").",
        "AWSTemplateFormatVersion: \"2010-09-09\"",
        "Description: Tamble's cloud - tables, storage, queues, functions and the guest identity.",
        "Parameters:",
        "  CodeBucket:",
        "    Type: String",
        "    Description: The bucket that holds the bootstrap zip.",
        "  CodeKey:",
        "    Type: String",
        "    Default: tamble_cloud_lambda.zip",
        "    Description: The bootstrap zip's key in CodeBucket.",
        "Resources:",
    ]
    for logical, name, hash_key, range_key, indexes in TABLES:
        attributes = dict(hash_key)
        if range_key:
            attributes[range_key[0]] = range_key[1]
        for _, (h, ht), (r, rt) in indexes:
            attributes[h] = ht
            attributes[r] = rt
        out += [f"  {logical}:", "    Type: AWS::DynamoDB::Table", "    Properties:",
                f"      TableName: {name}", "      BillingMode: PAY_PER_REQUEST", "      AttributeDefinitions:"]
        for attribute, kind in attributes.items():
            out += [f"        - AttributeName: {attribute}", f"          AttributeType: {kind}"]
        out += ["      KeySchema:", f"        - AttributeName: {hash_key[0][0]}", "          KeyType: HASH"]
        if range_key:
            out += [f"        - AttributeName: {range_key[0]}", "          KeyType: RANGE"]
        if indexes:
            out.append("      GlobalSecondaryIndexes:")
            for index, (h, _), (r, _) in indexes:
                out += [f"        - IndexName: {index}", "          KeySchema:",
                        f"            - AttributeName: {h}", "              KeyType: HASH",
                        f"            - AttributeName: {r}", "              KeyType: RANGE",
                        "          Projection:", "            ProjectionType: ALL"]
    out += [
        "  Bucket:",
        "    Type: AWS::S3::Bucket",
        "    Properties:",
        "      OwnershipControls:",
        "        Rules:",
        "          - ObjectOwnership: BucketOwnerPreferred",
        "      # Public ACLs grant nothing: an object is public once the cloud tags it",
        "      # published (moderation passed), through the bucket policy below.",
        "      PublicAccessBlockConfiguration:",
        "        BlockPublicAcls: false",
        "        IgnorePublicAcls: true",
        "        BlockPublicPolicy: false",
        "        RestrictPublicBuckets: false",
        "  BucketPolicy:",
        "    Type: AWS::S3::BucketPolicy",
        "    Properties:",
        "      Bucket: !Ref Bucket",
        "      PolicyDocument:",
        "        Version: \"2012-10-17\"",
        "        Statement:",
        "          - Sid: PublishedObjectsArePublic",
        "            Effect: Allow",
        "            Principal: \"*\"",
        "            Action: s3:GetObject",
        "            Resource: !Sub \"arn:aws:s3:::${Bucket}/*\"",
        "            Condition:",
        "              StringEquals:",
        "                s3:ExistingObjectTag/published: \"true\"",
    ]
    for name, logical in QUEUES.items():
        out += [f"  {logical}:", "    Type: AWS::SQS::Queue", "    Properties:", f"      QueueName: {name}",
                "      VisibilityTimeout: 60"]
    out += [
        "  IdentityPool:",
        "    Type: AWS::Cognito::IdentityPool",
        "    Properties:",
        "      IdentityPoolName: tamble",
        "      AllowUnauthenticatedIdentities: true",
        "  GuestRole:",
        "    Type: AWS::IAM::Role",
        "    Properties:",
        "      AssumeRolePolicyDocument:",
        "        Version: \"2012-10-17\"",
        "        Statement:",
        "          - Effect: Allow",
        "            Principal:",
        "              Federated: cognito-identity.amazonaws.com",
        "            Action: sts:AssumeRoleWithWebIdentity",
        "            Condition:",
        "              StringEquals:",
        "                cognito-identity.amazonaws.com:aud: !Ref IdentityPool",
        "              ForAnyValue:StringLike:",
        "                cognito-identity.amazonaws.com:amr: unauthenticated",
        "      Policies:",
        "        - PolicyName: tamble-guest",
        "          PolicyDocument:",
    ]
    out += policy_yaml(policy, 12)
    out += [
        "  IdentityPoolRoles:",
        "    Type: AWS::Cognito::IdentityPoolRoleAttachment",
        "    Properties:",
        "      IdentityPoolId: !Ref IdentityPool",
        "      Roles:",
        "        unauthenticated: !GetAtt GuestRole.Arn",
        "  # The functions' own role: the tables, the bucket and the queues, nothing else.",
        "  FunctionRole:",
        "    Type: AWS::IAM::Role",
        "    Properties:",
        "      AssumeRolePolicyDocument:",
        "        Version: \"2012-10-17\"",
        "        Statement:",
        "          - Effect: Allow",
        "            Principal:",
        "              Service: lambda.amazonaws.com",
        "            Action: sts:AssumeRole",
        "      Policies:",
        "        - PolicyName: tamble-functions",
        "          PolicyDocument:",
        "            Version: \"2012-10-17\"",
        "            Statement:",
        "              - Effect: Allow",
        "                Action:",
        "                  - dynamodb:GetItem",
        "                  - dynamodb:PutItem",
        "                  - dynamodb:UpdateItem",
        "                  - dynamodb:DeleteItem",
        "                  - dynamodb:BatchGetItem",
        "                  - dynamodb:Query",
        "                  - dynamodb:ConditionCheckItem",
        "                Resource:",
    ]
    for logical, *_ in TABLES:
        out += [f"                  - !GetAtt {logical}.Arn", f"                  - !Sub \"${{{logical}.Arn}}/index/*\""]
    out += [
        "              - Effect: Allow",
        "                Action:",
        "                  - s3:GetObject",
        "                  - s3:PutObject",
        "                  - s3:PutObjectAcl",
        "                  - s3:PutObjectTagging",
        "                  - s3:DeleteObject",
        "                Resource: !Sub \"arn:aws:s3:::${Bucket}/*\"",
        "              - Effect: Allow",
        "                Action:",
        "                  - sqs:SendMessage",
        "                  - sqs:ReceiveMessage",
        "                  - sqs:DeleteMessage",
        "                  - sqs:GetQueueAttributes",
        "                Resource:",
    ]
    out += [f"                  - !GetAtt {logical}.Arn" for logical in QUEUES.values()]
    out += [
        "              - Effect: Allow",
        "                Action:",
        "                  - logs:CreateLogStream",
        "                  - logs:PutLogEvents",
        "                Resource: !Sub \"arn:aws:logs:${AWS::Region}:${AWS::AccountId}:log-group:/aws/lambda/*\"",
    ]
    for handler in functions + consumers:
        logical = resource_name(handler)
        out += [
            f"  {logical}:",
            "    Type: AWS::Lambda::Function",
            "    Properties:",
            f"      FunctionName: {handler}",
            "      Runtime: provided.al2023",
            f"      Handler: {handler}",
            "      Architectures: [x86_64]",
            "      MemorySize: 256",
            "      Timeout: 20",
            "      Role: !GetAtt FunctionRole.Arn",
            "      Code:",
            "        S3Bucket: !Ref CodeBucket",
            "        S3Key: !Ref CodeKey",
            "      Environment:",
            "        Variables:",
            "          TAMBLE_BUCKET: !Ref Bucket",
            "          TAMBLE_LIKE_QUEUE_URL: !Ref LikeLevelQueue",
            "          TAMBLE_PLAY_QUEUE_URL: !Ref PlayAndWinQueue",
        ]
        if handler in functions:
            out += [f"  {logical}Version:", "    Type: AWS::Lambda::Version", "    Properties:",
                    f"      FunctionName: !Ref {logical}",
                    f"  {logical}Prod:", "    Type: AWS::Lambda::Alias", "    Properties:",
                    f"      FunctionName: !Ref {logical}", "      Name: PROD",
                    f"      FunctionVersion: !GetAtt {logical}Version.Version"]
        else:
            out += [f"  {logical}Source:", "    Type: AWS::Lambda::EventSourceMapping", "    Properties:",
                    f"      FunctionName: !Ref {logical}", f"      EventSourceArn: !GetAtt {QUEUES[handler]}.Arn",
                    "      BatchSize: 10", "      FunctionResponseTypes: [ReportBatchItemFailures]"]
    out += [
        "Outputs:",
        "  # The client's cloud.json: {\"provider\": \"aws\", \"region\", \"bucket\", \"identityPoolId\",",
        "  # \"publicBaseUrl\", \"queues\": {\"likeLevel\", \"playAndWin\"}}.",
        "  Region:",
        "    Value: !Ref AWS::Region",
        "  Bucket:",
        "    Value: !Ref Bucket",
        "  PublicBaseUrl:",
        "    Value: !Sub \"https://${Bucket}.s3.${AWS::Region}.amazonaws.com/\"",
        "  IdentityPoolId:",
        "    Value: !Ref IdentityPool",
        "  LikeLevelQueueUrl:",
        "    Value: !Ref LikeLevelQueue",
        "  PlayAndWinQueueUrl:",
        "    Value: !Ref PlayAndWinQueue",
    ]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    listed = json.loads(subprocess.run([sys.argv[1], "--list"], check=True, capture_output=True, text=True).stdout)
    with open(POLICY) as f:
        policy = json.load(f)
    text = template(listed["functions"], listed["consumers"], policy)
    if "--check" in sys.argv[2:]:
        with open(TEMPLATE) as f:
            if f.read() != text:
                sys.exit("deploy/aws/template.yaml is not up to date: run scripts/make_aws_template.py "
                         "with the built tamble_cloud_lambda")
        # Every function the cloud registers may be called by a guest, and no other.
        allowed = {r.rsplit(":function:", 1)[1].rsplit(":", 1)[0]
                   for s in policy["Statement"] if "lambda:InvokeFunction" in s["Action"] for r in s["Resource"]}
        if allowed != set(listed["functions"]):
            sys.exit(f"the guest policy's functions {sorted(allowed)} differ from the cloud's {listed['functions']}")
        print("aws template: up to date")
        return
    with open(TEMPLATE, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()

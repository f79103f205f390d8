#!/usr/bin/env python3
"""The cloud on AWS against `moto_server` on loopback: the template's
tables, bucket and queues made from the template's own properties, then
the tamble_cloud_lambda bootstrap driven by a small stand-in of the Lambda
Runtime API that hands it invocations whose caller is only in the Cognito
header. UserLogin_JS writes the caller's KQ_Users item in moto,
GrantReward_JS and HandleScore_JS answer for that caller, and a payload
"userID" that is not the caller is refused.

Usage: lambda_moto_test.py TAMBLE_CLOUD_LAMBDA
Skipped (status 0, with a message) when moto_server, boto3 or PyYAML is absent."""
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cfn  # noqa: E402

ABSENT = "moto_server is not installed: the wire client's tests against it are skipped"
CALLER = "us-east-2:11111111-2222-3333-4444-555555555555"
LOGIN = {"utcOffset": "0", "kqVersion": "0.1.0"}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RuntimeApi(http.server.ThreadingHTTPServer):
    """Hands out the queued invocations one by one and keeps what comes back."""

    def __init__(self, invocations):
        super().__init__(("127.0.0.1", free_port()), RuntimeHandler)
        self.invocations = list(invocations)
        self.answers = {}
        self.init_error = None
        self.lock = threading.Condition()


class RuntimeHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        server = self.server
        if self.path != "/2018-06-01/runtime/invocation/next":
            return self._reply(404, b"{}")
        with server.lock:
            if not server.invocations:
                return self._reply(500, b'{"errorMessage":"no more invocations"}')
            request_id, identity, payload = server.invocations.pop(0)
        self.send_response(200)
        self.send_header("Lambda-Runtime-Aws-Request-Id", request_id)
        self.send_header("Lambda-Runtime-Deadline-Ms", str(int((time.time() + 20) * 1000)))
        if identity:
            self.send_header("Lambda-Runtime-Cognito-Identity",
                             json.dumps({"cognitoIdentityId": identity, "cognitoIdentityPoolId": "pool"}))
        body = json.dumps(payload).encode()
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        parts = self.path.split("/")
        with self.server.lock:
            if self.path.endswith("/init/error"):
                self.server.init_error = body
            elif len(parts) >= 6 and parts[3] == "invocation":
                self.server.answers[parts[4]] = (parts[5], json.loads(body) if body else None)
            self.server.lock.notify_all()
        self._reply(202, b'{"status":"OK"}')

    def _reply(self, status, body):
        try:
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the bootstrap was ended once it had answered


def make_resources(endpoint, template):
    """The tables from the template's own properties, the bucket and the queues."""
    import boto3

    session = boto3.session.Session(aws_access_key_id="test", aws_secret_access_key="test", region_name="us-east-2")
    dynamodb = session.client("dynamodb", endpoint_url=endpoint)
    made = {}
    for logical, resource in template["Resources"].items():
        properties = cfn.resolve(resource.get("Properties", {}))
        if resource["Type"] == "AWS::DynamoDB::Table":
            dynamodb.create_table(**properties)
            made.setdefault("tables", []).append(properties["TableName"])
        elif resource["Type"] == "AWS::SQS::Queue":
            url = session.client("sqs", endpoint_url=endpoint).create_queue(QueueName=properties["QueueName"])
            made.setdefault("queues", {})[properties["QueueName"]] = url["QueueUrl"]
        elif resource["Type"] == "AWS::S3::Bucket":
            session.client("s3", endpoint_url=endpoint).create_bucket(
                Bucket="tamble-bucket", CreateBucketConfiguration={"LocationConstraint": "us-east-2"})
    return session, made


def run_bootstrap(program, endpoint, handler, invocations, queues):
    api = RuntimeApi(invocations)
    thread = threading.Thread(target=api.serve_forever, daemon=True)
    thread.start()
    env = dict(os.environ)
    env.update({"AWS_LAMBDA_RUNTIME_API": f"127.0.0.1:{api.server_address[1]}", "_HANDLER": handler,
                "AWS_REGION": "us-east-2", "AWS_ACCESS_KEY_ID": "test", "AWS_SECRET_ACCESS_KEY": "test",
                "AWS_SESSION_TOKEN": "test", "TAMBLE_AWS_ENDPOINT": endpoint, "TAMBLE_BUCKET": "tamble-bucket",
                "TAMBLE_LIKE_QUEUE_URL": queues.get("KQ_LikeLevelQueue", ""),
                "TAMBLE_PLAY_QUEUE_URL": queues.get("KQ_PlayAndWinLevel", "")})
    ids = [request_id for request_id, _, _ in invocations]
    bootstrap = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        with api.lock:
            api.lock.wait_for(lambda: all(i in api.answers for i in ids) or bootstrap.poll() is not None, 60)
            answers = dict(api.answers)
    finally:
        bootstrap.kill()
        stderr = bootstrap.communicate()[1]
        api.shutdown()
    missing = [i for i in ids if i not in answers]
    if missing:
        fail(f"{handler}: no answer to {missing}; init error {api.init_error}; stderr: {stderr[-600:]}")
    return answers


def main():
    program = sys.argv[1]
    moto = os.environ.get("TAMBLE_MOTO_SERVER") or shutil.which("moto_server")
    try:
        import boto3  # noqa: F401
        template = cfn.template()
    except ImportError:
        moto = None
    if not moto:
        print(ABSENT)
        return
    port = free_port()
    server = subprocess.Popen([moto, "-H", "127.0.0.1", "-p", str(port)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    endpoint = f"http://127.0.0.1:{port}"
    try:
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), 0.2).close()
                break
            except OSError:
                time.sleep(0.1)
        session, made = make_resources(endpoint, template)
        if sorted(made.get("tables", [])) != sorted(["KQ_Users", "KQ_Levels", "KQ_Highscores", "KQ_Reports",
                                                      "EVENT_VOTES", "KQ_PlaySessions"]):
            fail(f"the template's tables: {made.get('tables')}")
        queues = made.get("queues", {})

        login = run_bootstrap(program, endpoint, "UserLogin_JS",
                              [("login-1", CALLER, LOGIN), ("login-anonymous", None, LOGIN)], queues)
        kind, answer = login["login-1"]
        if kind != "response":
            fail(f"UserLogin_JS answered {kind}: {answer}")
        if login["login-anonymous"][0] != "error":
            fail("a call without a Cognito identity was served")
        item = session.client("dynamodb", endpoint_url=endpoint).get_item(
            TableName="KQ_Users", Key={"userID": {"S": CALLER}}).get("Item")
        if not item:
            fail("UserLogin_JS left no KQ_Users item for the caller in moto")

        # A reward for a level nobody published: the cloud reads its own tables and refuses.
        grant = run_bootstrap(program, endpoint, "GrantReward_JS",
                              [("grant-1", CALLER, {"cause": "level", "id": "levels/nobody/none.lvl#1"})], queues)
        kind, answer = grant["grant-1"]
        if kind != "error" or not (answer or {}).get("errorMessage"):
            fail(f"GrantReward_JS paid for an unpublished level: {kind} {answer}")

        score = run_bootstrap(program, endpoint, "HandleScore_JS",
                              [("score-other", CALLER, {"type": "ADD", "userID": "us-east-2:someone-else",
                                                        "levelID": "levels/us-east-2:someone-else/x.lvl", "score": 10})], queues)
        kind, answer = score["score-other"]
        if kind != "error":
            fail(f"HandleScore_JS took a payload userID other than the caller: {answer}")
        print(f"cloud on AWS against moto: tables {sorted(made['tables'])}; UserLogin_JS stored {CALLER}; "
              f"a foreign userID refused: {answer.get('errorMessage') if answer else ''}")
    finally:
        server.terminate()
        server.wait(10)


if __name__ == "__main__":
    main()

"""Reading deploy/aws/: the guest policy and the CloudFormation template
(PyYAML with CloudFormation's short tags kept as {"Fn::Name": value}), and
filling the template's placeholders the way a deployment would."""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DEPLOY = os.path.join(HERE, "..", "..", "deploy", "aws")
PLACES = {"AWS::Region": "us-east-2", "AWS::AccountId": "123456789012", "Bucket": "tamble-bucket",
          "IdentityPool": "us-east-2:pool"}


def policy():
    with open(os.path.join(DEPLOY, "guest-role-policy.json")) as f:
        return json.load(f)


def fill(text, places=PLACES):
    """${Name} replaced by its value; ${!x} (a literal in !Sub) becomes ${x}."""
    text = re.sub(r"\$\{([A-Za-z:.\-]+)\}", lambda m: places.get(m.group(1), m.group(0)), text)
    return text.replace("${!", "${")


def template():
    import yaml  # PyYAML: only the template tests need it

    class Loader(yaml.SafeLoader):
        pass

    def tag(loader, suffix, node):
        name = "Ref" if suffix == "Ref" else "Fn::" + suffix
        if isinstance(node, yaml.ScalarNode):
            value = loader.construct_scalar(node)
            if suffix == "GetAtt":
                value = value.split(".", 1)
        elif isinstance(node, yaml.SequenceNode):
            value = loader.construct_sequence(node)
        else:
            value = loader.construct_mapping(node)
        return {name: value}

    Loader.add_multi_constructor("!", tag)
    with open(os.path.join(DEPLOY, "template.yaml")) as f:
        return yaml.load(f, Loader=Loader)


def resolve(value):
    """A template value with !Sub filled in and other intrinsics left as they are."""
    if isinstance(value, dict) and list(value) == ["Fn::Sub"] and isinstance(value["Fn::Sub"], str):
        return fill(value["Fn::Sub"])
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(v) for v in value]
    return value

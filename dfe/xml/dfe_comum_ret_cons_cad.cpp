#include "dfe/xml/dfe_comum_ret_cons_cad.h"

#include "dfe/xml/leitura_de_no.h"

namespace orvo::dfe {

TInfCadCollectionItem* TInfCadCollection::New() {
  auto item = std::make_unique<TInfCadCollectionItem>();
  TInfCadCollectionItem* p = item.get();
  Add(std::move(item));
  return p;
}

void TRetConsCad::SetInfCad(const TInfCadCollection& Value) {
  if (&Value == &FInfCad) return;
  FInfCad.Clear();
  for (int i = 0; i < Value.Count(); ++i) *FInfCad.New() = *Value.Items(i);
}

namespace {

std::string zeros_a_esquerda(std::string texto, size_t largura) {
  if (texto.size() < largura) texto.insert(0, largura - texto.size(), '0');
  return texto;
}

// The registry sometimes drops the leading zeros of a CNPJ or CPF.
std::string cnpj_de(const TOrvoXmlNode* no) {
  std::string cnpj = texto_de(no, "CNPJ");
  return cnpj.empty() ? cnpj : zeros_a_esquerda(cnpj, 14);
}

std::string cpf_de(const TOrvoXmlNode* no) {
  std::string cpf = texto_de(no, "CPF");
  return cpf.empty() || cpf.size() > 10 ? cpf : zeros_a_esquerda(cpf, 11);
}

}  // namespace

bool TRetConsCad::LerXML() {
  if (XmlRetorno.empty()) return false;
  try {
    TOrvoXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TOrvoXmlNode* raiz = doc.Root();
    versao = atributo_de(raiz, "versao");
    const TOrvoXmlNode* infCons = filho_de(raiz, "infCons");
    if (!infCons) return true;
    CNPJ = cnpj_de(infCons);
    CPF = cpf_de(infCons);
    verAplic = texto_de(infCons, "verAplic");
    cStat = inteiro_de(infCons, "cStat");
    xMotivo = texto_de(infCons, "xMotivo");
    UF = texto_de(infCons, "UF");
    IE = texto_de(infCons, "IE");
    dhCons = data_de(infCons, "dhCons");
    cUF = inteiro_de(infCons, "cUF");
    FInfCad.Clear();
    for (const TOrvoXmlNode* cad : infCons->Childrens().FindAllAnyNs("infCad")) {
      TInfCadCollectionItem& item = *FInfCad.New();
      item.CNPJ = cnpj_de(cad);
      item.CPF = cpf_de(cad);
      item.IE = texto_de(cad, "IE");
      item.UF = texto_de(cad, "UF");
      item.cSit = inteiro_de(cad, "cSit");
      item.indCredNFe = inteiro_de(cad, "indCredNFe");
      item.indCredCTe = inteiro_de(cad, "indCredCTe");
      item.xNome = texto_de(cad, "xNome");
      item.xFant = texto_de(cad, "xFant");
      item.xRegApur = texto_de(cad, "xRegApur");
      item.CNAE = inteiro_de(cad, "CNAE");
      item.dIniAtiv = data_de(cad, "dIniAtiv", TOrvoTipoCampo::tcDat);
      item.dUltSit = data_de(cad, "dUltSit", TOrvoTipoCampo::tcDat);
      item.dBaixa = data_de(cad, "dBaixa", TOrvoTipoCampo::tcDat);
      item.IEUnica = texto_de(cad, "IEUnica");
      item.IEAtual = texto_de(cad, "IEAtual");
      if (const TOrvoXmlNode* ender = filho_de(cad, "ender")) {
        item.xLgr = texto_de(ender, "xLgr");
        item.nro = texto_de(ender, "nro");
        item.xCpl = texto_de(ender, "xCpl");
        item.xBairro = texto_de(ender, "xBairro");
        item.cMun = inteiro_de(ender, "cMun");
        item.xMun = texto_de(ender, "xMun");
        item.CEP = texto_de(ender, "CEP");
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo::dfe

#include "dfe/xml/dfe_comum_ret_cons_cad.h"

#include "dfe/xml/leitura_de_resposta.h"

namespace orvo::dfe {

using namespace resposta;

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
  std::string cnpj = Texto(no, "CNPJ");
  return cnpj.empty() ? cnpj : zeros_a_esquerda(cnpj, 14);
}

std::string cpf_de(const TOrvoXmlNode* no) {
  std::string cpf = Texto(no, "CPF");
  return cpf.empty() || cpf.size() > 10 ? cpf : zeros_a_esquerda(cpf, 11);
}

}  // namespace

bool TRetConsCad::LerXML() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    versao = Atributo(raiz, "versao");
    const TOrvoXmlNode* infCons = Filho(raiz, "infCons");
    if (!infCons) return true;
    CNPJ = cnpj_de(infCons);
    CPF = cpf_de(infCons);
    verAplic = Texto(infCons, "verAplic");
    cStat = Inteiro(infCons, "cStat");
    xMotivo = Texto(infCons, "xMotivo");
    UF = Texto(infCons, "UF");
    IE = Texto(infCons, "IE");
    dhCons = DataHora(infCons, "dhCons");
    cUF = Inteiro(infCons, "cUF");
    FInfCad.Clear();
    for (const TOrvoXmlNode* cad : infCons->Childrens().FindAllAnyNs("infCad")) {
      TInfCadCollectionItem& item = *FInfCad.New();
      item.CNPJ = cnpj_de(cad);
      item.CPF = cpf_de(cad);
      item.IE = Texto(cad, "IE");
      item.UF = Texto(cad, "UF");
      item.cSit = Inteiro(cad, "cSit");
      item.indCredNFe = Inteiro(cad, "indCredNFe");
      item.indCredCTe = Inteiro(cad, "indCredCTe");
      item.xNome = Texto(cad, "xNome");
      item.xFant = Texto(cad, "xFant");
      item.xRegApur = Texto(cad, "xRegApur");
      item.CNAE = Inteiro(cad, "CNAE");
      item.dIniAtiv = DataHora(cad, "dIniAtiv", TOrvoTipoCampo::tcDat);
      item.dUltSit = DataHora(cad, "dUltSit", TOrvoTipoCampo::tcDat);
      item.dBaixa = DataHora(cad, "dBaixa", TOrvoTipoCampo::tcDat);
      item.IEUnica = Texto(cad, "IEUnica");
      item.IEAtual = Texto(cad, "IEAtual");
      if (const TOrvoXmlNode* ender = Filho(cad, "ender")) {
        item.xLgr = Texto(ender, "xLgr");
        item.nro = Texto(ender, "nro");
        item.xCpl = Texto(ender, "xCpl");
        item.xBairro = Texto(ender, "xBairro");
        item.cMun = Inteiro(ender, "cMun");
        item.xMun = Texto(ender, "xMun");
        item.CEP = Texto(ender, "CEP");
      }
    }
    return true;
  });
}

}  // namespace orvo::dfe

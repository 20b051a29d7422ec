// nfe/xml/nfe_xml_writer_transp.cpp — the transp group of the NF-e writer: the freight mode,
// the carrier, the ICMS withheld on the freight, the vehicle and trailers, wagon and barge,
// and the volumes with their seals.
#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kDescricaoUF = "Sigla da UF";

bool Preenchido(const std::string& texto) { return !rtl::Trim(texto).empty(); }

}  // namespace

TNFeXmlWriter::TNode TNFeXmlWriter::GerarTransp() {
  const TTransp& t = FNFe.Transp;
  TNode no = NovoElemento("transp");
  no->AnexarFilho(GerarCampo(tcStr, "X02", "modFrete", 1, 1, 1, ModFreteToText(t.modFrete), "Modalidade do Frete"));
  no->AnexarFilho(GerarTransporta());
  no->AnexarFilho(GerarRetTransp());
  no->AnexarFilho(GerarVeicTransp());
  Anexar(*no, GerarReboque());
  no->AnexarFilho(GerarCampo(tcStr, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão"));
  no->AnexarFilho(GerarCampo(tcStr, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa"));
  Anexar(*no, GerarVol());
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarTransporta() {
  const TTransporta& t = FNFe.Transp.Transporta;
  if (!Preenchido(t.CNPJCPF) && !Preenchido(t.xNome) && !Preenchido(t.IE) && !Preenchido(t.xEnder) &&
      !Preenchido(t.xMun) && !Preenchido(t.UF)) {
    return nullptr;
  }
  TNode no = NovoElemento("transporta");
  if (Preenchido(t.CNPJCPF)) no->AnexarFilho(IncluirCNPJCPF("X04", "X05", t.CNPJCPF, true, true));
  no->AnexarFilho(GerarCampo(tcStr, "X06", "xNome", 1, 60, 0, t.xNome, "Razão social ou Nome"));
  if (rtl::Trim(t.IE) == "ISENTO") {
    no->AnexarFilho(GerarCampo(tcStr, "X07", "IE", 2, 14, 0, t.IE, "Inscrição Estadual"));
  } else {
    no->AnexarFilho(GerarCampo(tcStr, "X07", "IE", 2, 14, 0, foundation::FiltrarDigitos(t.IE), "Inscrição Estadual"));
    if (Opcoes().ValidarInscricoes && !t.IE.empty() && !dfe::InscricaoEstadualValida(t.IE, t.UF)) {
      RegistrarAlerta("X07", "IE", "Inscrição Estadual", kConteudoInvalido);
    }
  }
  no->AnexarFilho(GerarCampo(tcStr, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo"));
  no->AnexarFilho(GerarCampo(tcStr, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do município"));
  if (Preenchido(t.UF)) {
    no->AnexarFilho(GerarCampo(tcStr, "X10", "UF", 1, 2, 0, t.UF, kDescricaoUF));
    if (!dfe::SiglaUFValida(t.UF)) RegistrarAlerta("X10", "UF", kDescricaoUF, kConteudoInvalido);
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRetTransp() {
  const TretTransp& r = FNFe.Transp.retTransp;
  const Currency zero;
  if (!(r.vServ > zero || r.vBCRet > zero || r.pICMSRet > zero || r.vICMSRet > zero || Preenchido(r.CFOP) ||
        r.cMunFG >= 1)) {
    return nullptr;
  }
  TNode no = NovoElemento("retTransp");
  no->AnexarFilho(GerarCampo(tcDe2, "X12", "vServ", 1, 15, 1, Valor(r.vServ),
                             "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do "
                             "Serviço"));
  no->AnexarFilho(GerarCampo(tcDe2, "X13", "vBCRet", 1, 15, 1, Valor(r.vBCRet), "BC da Retenção do ICMS"));
  no->AnexarFilho(GerarCampo(tcDe2, "X14", "pICMSRet", 1, 5, 1, Valor(r.pICMSRet), "Alíquota da Retenção"));
  no->AnexarFilho(GerarCampo(tcDe2, "X15", "vICMSRet", 1, 15, 1, Valor(r.vICMSRet), "Valor do ICMS Retido"));
  no->AnexarFilho(GerarCampo(tcEsp, "X16", "CFOP", 4, 4, 1, foundation::FiltrarDigitos(r.CFOP), "CFOP"));
  no->AnexarFilho(GerarCampo(tcStr, "X17", "cMunFG", 7, 7, 1, std::to_string(r.cMunFG), "Código do Município FG"));
  if (!dfe::CodigoMunicipioValido(r.cMunFG)) {
    RegistrarAlerta("X17", "cMunFG", "Código do Município FG", kConteudoInvalido);
  }
  return no;
}

void TNFeXmlWriter::GerarVeiculo(dfe::TOrvoXmlNode& no, const TVeiculo& v, const char* idPlaca, const char* idUF,
                                 const char* idRNTC) {
  no.AnexarFilho(GerarCampo(tcStr, idPlaca, "placa", 6, 7, 1, v.placa, "Placa do Veículo"));
  no.AnexarFilho(GerarCampo(tcStr, idUF, "UF", 2, 2, 0, v.UF, kDescricaoUF));
  if (!v.UF.empty() && !dfe::SiglaUFValida(v.UF)) RegistrarAlerta(idUF, "UF", kDescricaoUF, kConteudoInvalido);
  no.AnexarFilho(GerarCampo(tcStr, idRNTC, "RNTC", 1, 20, 0, v.RNTC,
                            "Registro Nacional de Transportador de Carga (ANTT)"));
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarVeicTransp() {
  const TveicTransp& v = FNFe.Transp.veicTransp;
  if (!Preenchido(v.placa) && !Preenchido(v.UF) && !Preenchido(v.RNTC)) return nullptr;
  TNode no = NovoElemento("veicTransp");
  GerarVeiculo(*no, v, "X19", "X20", "X21");
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarReboque() {
  const TReboqueCollection& reboques = FNFe.Transp.Reboque;
  AlertarOcorrencias(reboques.Count(), 5, "X22", "reboque", "Reboque");
  TNFeXmlNodes nos;
  for (const TReboqueCollectionItem* r : reboques) {
    TNode no = NovoElemento("reboque");
    GerarVeiculo(*no, *r, "X23", "X24", "X25");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNFeXmlNodes TNFeXmlWriter::GerarVol() {
  TNFeXmlNodes nos;
  const TVolCollection& volumes = FNFe.Transp.Vol;
  for (int i = 0; i < volumes.Count(); ++i) {
    const TVolCollectionItem& v = *volumes.Items(i);
    TNode no = NovoElemento("vol");
    no->AnexarFilho(GerarCampo(tcInt, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados"));
    no->AnexarFilho(GerarCampo(tcStr, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados"));
    no->AnexarFilho(GerarCampo(tcStr, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados"));
    no->AnexarFilho(GerarCampo(tcStr, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados"));
    no->AnexarFilho(GerarCampo(tcDe3, "X31", "pesoL", 1, 15, 0, Valor(v.pesoL), "Peso Líquido (em kg)"));
    no->AnexarFilho(GerarCampo(tcDe3, "X32", "pesoB", 1, 15, 0, Valor(v.pesoB), "Peso Bruto (em kg)"));
    Anexar(*no, GerarLacres(i));
    nos.push_back(std::move(no));
  }
  return nos;
}

TNFeXmlNodes TNFeXmlWriter::GerarLacres(int volume) {
  TNFeXmlNodes nos;
  for (const TLacresCollectionItem* lacre : FNFe.Transp.Vol.Items(volume)->Lacres) {
    TNode no = NovoElemento("lacres");
    no->AnexarFilho(GerarCampo(tcStr, "X34", "nLacre", 1, 60, 1, lacre->nLacre, "Número dos Lacres"));
    nos.push_back(std::move(no));
  }
  return nos;
}

}  // namespace orvo::nfe

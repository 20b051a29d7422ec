// nfe/xml/nfe_xml_writer_partes.cpp — the parties and places of the NF-e writer: issuer,
// tax-office issue, recipient, pick-up and delivery places, parties authorised to obtain the
// XML, and the agricultural group.
#include "dfe/dfe_util.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kDestHomologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// "ISENTO" as it stands; any other registration as its digits.
std::string TextoIE(const std::string& IE) { return IE == "ISENTO" ? IE : foundation::FiltrarDigitos(IE); }

}  // namespace

TNFeXmlWriter::TNode TNFeXmlWriter::GerarEmit() {
  const TEmit& emit = FNFe.Emit;
  TNode no = NovoElemento("emit");
  no->AnexarFilho(IncluirCNPJCPF("C02", "C02a", emit.CNPJCPF, true, true));
  no->AnexarFilho(GerarCampo(tcStr, "C03", "xNome", 2, 60, 1, emit.xNome, "Razão social ou Nome"));
  no->AnexarFilho(GerarCampo(tcStr, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia"));
  no->AnexarFilho(GerarEnderEmit());
  no->AnexarFilho(GerarCampo(tcStr, "C17", "IE", 0, 14, 1, TextoIE(emit.IE), "Inscrição Estadual"));
  if (Opcoes().ValidarInscricoes && FNFe.Ide.procEmi != TOrvoProcessoEmissao::peAvulsaFisco) {
    if (emit.IE.empty()) {
      RegistrarAlerta("C17", "IE", "Inscrição Estadual", dfe::kMsgNenhumValor);
    } else if (!dfe::InscricaoEstadualValida(emit.IE, foundation::CodigoParaSiglaUF(FNFe.Ide.cUF))) {
      RegistrarAlerta("C17", "IE", "Inscrição Estadual", kConteudoInvalido);
    }
  }
  no->AnexarFilho(GerarCampo(tcStr, "C18", "IEST", 2, 14, 0, emit.IEST,
                             "Inscrição Estadual do Substituto tributário"));
  no->AnexarFilho(GerarCampo(tcStr, "C19", "IM", 1, 15, 0, emit.IM, "Inscrição Municipal"));
  if (!emit.IM.empty()) {
    no->AnexarFilho(GerarCampo(tcStr, "C20", "CNAE", 7, 7, 0, emit.CNAE,
                               "Classificação Nacional de Atividades Econômicas"));
  }
  if (Versao() >= 2.00) {
    no->AnexarFilho(GerarCampo(tcStr, "C21", "CRT", 1, 1, 1, CRTNFeToText(emit.CRT), "Código de Regime Tributário"));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarEnderEmit() {
  const TenderEmit& ender = FNFe.Emit.EnderEmit;
  const TMunicipioUF m = AjustarMunicipioUF(ender.cMun, ender.xMun, ender.UF, 1058);
  TNode no = NovoElemento("enderEmit");
  no->AnexarFilho(GerarCampo(tcStr, "C06", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro"));
  no->AnexarFilho(GerarCampo(tcStr, "C07", "nro", 1, 60, 1, dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, ender.nro),
                             "Número do Logradouro"));
  no->AnexarFilho(GerarCampo(tcStr, "C08", "xCpl", 1, 60, 0, ender.xCpl, "Complemento"));
  no->AnexarFilho(GerarCampo(tcStr, "C09", "xBairro", 2, 60, 1, ender.xBairro, "Bairro"));
  no->AnexarFilho(GerarCampo(tcInt, "C10", "cMun", 1, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(m.cMun)) {
    RegistrarAlerta("C10", "cMun", "Código IBGE do município", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcStr, "C11", "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  no->AnexarFilho(GerarCampo(tcStr, "C12", "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(m.UF)) RegistrarAlerta("C12", "UF", "Sigla da UF", kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcInt, "C13", "CEP", 8, 8, 1, ender.CEP, "CEP"));
  no->AnexarFilho(GerarCampo(tcInt, "C14", "cPais", 4, 4, 0, 1058, "Código do País"));
  no->AnexarFilho(GerarCampo(tcStr, "C15", "xPais", 1, 60, 0, ender.xPais, "Nome do País"));
  no->AnexarFilho(GerarCampo(tcStr, "C16", "fone", 6, 14, 0, foundation::FiltrarDigitos(ender.fone), "Telefone"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarAvulsa() {
  const TAvulsa& avulsa = FNFe.Avulsa;
  if (rtl::Trim(avulsa.CNPJ).empty()) return nullptr;
  TNode no = NovoElemento("avulsa");
  no->AnexarFilho(GerarCampo(tcStr, "D02", "CNPJ", 14, 14, 1, avulsa.CNPJ, "CNPJ(MF)"));
  no->AnexarFilho(GerarCampo(tcStr, "D03", "xOrgao", 1, 60, 1, avulsa.xOrgao, "Orgão emitente"));
  no->AnexarFilho(GerarCampo(tcStr, "D04", "matr", 1, 60, 1, avulsa.matr, "Matrícula do agente"));
  no->AnexarFilho(GerarCampo(tcStr, "D05", "xAgente", 1, 60, 1, avulsa.xAgente, "Nome do agente"));
  no->AnexarFilho(GerarCampo(tcStr, "D06", "fone", 6, 14, 0, foundation::FiltrarDigitos(avulsa.fone), "Telefone"));
  no->AnexarFilho(GerarCampo(tcStr, "D07", "UF", 2, 2, 1, avulsa.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(avulsa.UF)) RegistrarAlerta("D07", "UF", "Sigla da UF", kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcStr, "D08", "nDAR", 1, 60, 0, avulsa.nDAR,
                             "Número do Documento Arrecadação de Receita"));
  no->AnexarFilho(GerarCampo(tcDat, "D09", "dEmi", 10, 10, 0, Data(avulsa.dEmi), "Data de emissão"));
  no->AnexarFilho(GerarCampo(tcDe2, "D10", "vDAR", 1, 15, 0, Valor(avulsa.vDAR),
                             "Valor total constante no Documento de arrecadação de Receita"));
  no->AnexarFilho(GerarCampo(tcStr, "D11", "repEmi", 1, 60, 1, avulsa.repEmi, "Repartição Fiscal emitente"));
  no->AnexarFilho(GerarCampo(tcDat, "D12", "dPag", 10, 10, 0, Data(avulsa.dPag),
                             "Data de pagamento do Documento de Arrecadação"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarDest() {
  TDest& dest = FNFe.Dest;
  const bool nfce = FNFe.Ide.modelo == 65;
  const int16_t ocorrencia = FNFe.Ide.modelo == 55 ? 1 : 0;
  TNode no = NovoElemento("dest");
  const int cPais = dest.EnderDest.cPais;
  if (Versao() >= 3.00 && (!dest.idEstrangeiro.empty() || (cPais != 0 && cPais != 1058))) {
    no->AnexarFilho(GerarCampo(tcStr, "E03a", "idEstrangeiro", 0, 20, 1, dest.idEstrangeiro,
                               "Documento de Identificação do Estrangeiro"));
  } else {
    no->AnexarFilho(IncluirCNPJCPF("E02", "E03", dest.CNPJCPF, ocorrencia == 1, true));
  }
  if (FNFe.Ide.tpAmb == TOrvoTipoAmbiente::taHomologacao) dest.xNome = kDestHomologacao;
  no->AnexarFilho(GerarCampo(tcStr, "E04", "xNome", 2, 60, ocorrencia, dest.xNome, "Razão social ou Nome"));

  std::string UFDest;
  if (FNFe.Ide.modelo == 55 || !dest.EnderDest.xLgr.empty()) no->AnexarFilho(GerarEnderDest(UFDest));

  if (Versao() >= 3.10) {
    no->AnexarFilho(GerarCampo(tcStr, "E16a", "indIEDest", 1, 1, 1, dfe::IndIEDestParaTexto(dest.indIEDest),
                               "Indicador da IE do Destinatário"));
  } else {
    dest.indIEDest = TindIEDest::inContribuinte;
  }
  if (dest.indIEDest != TindIEDest::inIsento && (!dest.IE.empty() || Versao() < 3.00)) {
    if (dest.IE.empty() || dest.IE == "ISENTO") {
      no->AnexarFilho(GerarCampo(tcStr, "E17", "IE", 0, 14, 1, dest.IE, "Inscrição Estadual"));
    } else if (!nfce || !rtl::Trim(dest.IE).empty()) {
      no->AnexarFilho(GerarCampo(tcStr, "E17", "IE", 0, 14, 1, foundation::FiltrarDigitos(dest.IE),
                                 "Inscrição Estadual"));
    }
    if (Opcoes().ValidarInscricoes && !dest.IE.empty() && dest.IE != "ISENTO" &&
        !dfe::InscricaoEstadualValida(dest.IE, UFDest)) {
      RegistrarAlerta("E17", "IE", "Inscrição Estadual", kConteudoInvalido);
    }
  }
  no->AnexarFilho(GerarCampo(tcStr, "E18", "ISUF", 8, 9, 0, dest.ISUF, "Inscrição na SUFRAMA"));
  if (Opcoes().ValidarInscricoes && !dest.ISUF.empty() && !dfe::InscricaoSuframaValida(dest.ISUF)) {
    RegistrarAlerta("E18", "ISUF", "Inscrição na SUFRAMA", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcStr, "E18a", "IM", 1, 15, 0, dest.IM, "Inscrição Municipal"));
  no->AnexarFilho(GerarCampo(tcStr, "E19", "email", 1, 60, 0, dest.Email, "Endereço de E-mail"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarEnderDest(std::string& UFDest) {
  const TEnderDest& ender = FNFe.Dest.EnderDest;
  const TMunicipioUF m = AjustarMunicipioUF(ender.cMun, ender.xMun, ender.UF, ender.cPais);
  UFDest = m.UF;
  TNode no = NovoElemento("enderDest");
  no->AnexarFilho(GerarCampo(tcStr, "E06", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro"));
  no->AnexarFilho(GerarCampo(tcStr, "E07", "nro", 1, 60, 1, dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, ender.nro),
                             "Número do Logradouro"));
  no->AnexarFilho(GerarCampo(tcStr, "E08", "xCpl", 1, 60, 0, ender.xCpl, "Complemento"));
  no->AnexarFilho(GerarCampo(tcStr, "E09", "xBairro", 1, 60, 1, ender.xBairro, "Bairro"));
  no->AnexarFilho(GerarCampo(tcInt, "E10", "cMun", 1, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(m.cMun)) {
    RegistrarAlerta("E10", "cMun", "Código IBGE do município", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcStr, "E11", "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  no->AnexarFilho(GerarCampo(tcStr, "E12", "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(m.UF)) RegistrarAlerta("E12", "UF", "Sigla da UF", kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcInt, "E13", "CEP", 8, 8, 0, ender.CEP, "CEP"));
  no->AnexarFilho(GerarCampo(tcInt, "E14", "cPais", 2, 4, 0, ender.cPais, "Código do País"));
  if (dfe::CodigoPaisValido(ender.cPais) < 0) {
    RegistrarAlerta("E14", "cPais", "Código do País", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcStr, "E15", "xPais", 2, 60, 0, ender.xPais, "Nome do País"));
  no->AnexarFilho(GerarCampo(tcStr, "E16", "fone", 6, 14, 0, foundation::FiltrarDigitos(ender.fone), "Telefone"));
  return no;
}

// retirada (IDs F..) and entrega (IDs G..) share their fields; the city and state checks
// of entrega look at the document's own values, before the normalisation.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarLocal(const TLocal& local, const char* nome, char letra, bool entrega) {
  if (rtl::Trim(local.xLgr).empty()) return nullptr;
  const auto id = [letra](const char* sufixo) { return std::string(1, letra) + sufixo; };
  const TMunicipioUF m = AjustarMunicipioUF(local.cMun, local.xMun, local.UF, local.cPais);
  TNode no = NovoElemento(nome);
  no->AnexarFilho(IncluirCNPJCPF(id("02"), id("02a"), local.CNPJCPF, true, false));
  no->AnexarFilho(GerarCampo(tcStr, id("02b"), "xNome", 2, 60, 0, local.xNome, "Razão social ou Nome"));
  no->AnexarFilho(GerarCampo(tcStr, id("03"), "xLgr", 2, 60, 1, local.xLgr, "Logradouro"));
  no->AnexarFilho(GerarCampo(tcStr, id("04"), "nro", 1, 60, 1, dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, local.nro),
                             "Número do Logradouro"));
  no->AnexarFilho(GerarCampo(tcStr, id("05"), "xCpl", 1, 60, 0, local.xCpl, "Complemento"));
  no->AnexarFilho(GerarCampo(tcStr, id("06"), "xBairro", 2, 60, 1, local.xBairro, "Bairro"));
  no->AnexarFilho(GerarCampo(tcInt, id("07"), "cMun", 1, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(entrega ? local.cMun : m.cMun)) {
    RegistrarAlerta(id("07"), "cMun", "Código IBGE do município", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcStr, id("08"), "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  no->AnexarFilho(GerarCampo(tcStr, id("09"), "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(entrega ? local.UF : m.UF)) {
    RegistrarAlerta(id("09"), "UF", "Sigla da UF", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcInt, id("10"), "CEP", 8, 8, 0, local.CEP, "CEP"));
  no->AnexarFilho(GerarCampo(tcInt, id("11"), "cPais", 1, 4, 0, local.cPais, "Código do País"));
  if (dfe::CodigoPaisValido(local.cPais) < 0) {
    RegistrarAlerta(id("11"), "cPais", "Código do País", kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcStr, id("12"), "xPais", 2, 60, 0, local.xPais, "Nome do País"));
  no->AnexarFilho(GerarCampo(tcStr, id("13"), "fone", 6, 14, 0, foundation::FiltrarDigitos(local.fone), "Telefone"));
  no->AnexarFilho(GerarCampo(tcStr, id("14"), "email", 1, 60, 0, local.Email, "Endereço de E-mail"));
  no->AnexarFilho(GerarCampo(tcStr, id("15"), "IE", 2, 14, 0, foundation::FiltrarDigitos(local.IE),
                             "Inscrição Estadual"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRetirada() { return GerarLocal(FNFe.Retirada, "retirada", 'F', false); }

TNFeXmlWriter::TNode TNFeXmlWriter::GerarEntrega() { return GerarLocal(FNFe.Entrega, "entrega", 'G', true); }

TNFeXmlNodes TNFeXmlWriter::GerarAutXML() {
  TNFeXmlNodes lista;
  for (const TautXMLCollectionItem* aut : FNFe.autXML) {
    TNode no = NovoElemento("autXML");
    no->AnexarFilho(IncluirCNPJCPF("G51", "G52", aut->CNPJCPF, true, true));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(FNFe.autXML.Count(), 10, "G50", "autXML");
  return lista;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarAgropecuario() {
  const Tagropecuario& agro = FNFe.agropecuario;
  if (agro.defensivo.Count() > 0) {
    TNode no = NovoElemento("agropecuario");
    Anexar(*no, GerarDefensivo());
    return no;
  }
  const TguiaTransito& guia = agro.guiaTransito;
  if (guia.tpGuia == TtpGuia::tpgNenhum) return nullptr;
  TNode no = NovoElemento("agropecuario");
  dfe::TOrvoXmlNode* gt = no->AddChild("guiaTransito");
  gt->AnexarFilho(GerarCampo(tcStr, "ZF06", "tpGuia", 0, 1, 1, TpGuiaToText(guia.tpGuia)));
  gt->AnexarFilho(GerarCampo(tcStr, "ZF05", "UFGuia", 0, 2, 1, guia.UFGuia));
  gt->AnexarFilho(GerarCampo(tcStr, "ZF07", "serieGuia", 1, 9, 0, guia.serieGuia));
  gt->AnexarFilho(GerarCampo(tcInt, "ZF08", "nGuia", 1, 9, 1, guia.nGuia));
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarDefensivo() {
  TNFeXmlNodes lista;
  for (const TdefensivoCollectionItem* d : FNFe.agropecuario.defensivo) {
    TNode no = NovoElemento("defensivo");
    no->AnexarFilho(GerarCampo(tcStr, "ZF03", "nReceituario", 1, 30, 1, d->nReceituario));
    no->AnexarFilho(GerarCampo(tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, d->CPFRespTec));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(FNFe.agropecuario.defensivo.Count(), 20, "ZF02", "defensivo");
  return lista;
}

}  // namespace orvo::nfe

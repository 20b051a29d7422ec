// nfse/providers/infisc/nfse_r_infisc.cpp — Infisc's "NFS-e" documents into the note.
#include "nfse/providers/infisc/nfse_r_infisc.h"

#include <cctype>
#include <string_view>

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The hour and minute of an "hh:mm" time; false when the text is none.
bool HoraInfisc(const std::string& ATexto, rtl::TDateTime& AHorario) {
  const auto digitos = [](std::string_view s) {
    return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) && std::isdigit(static_cast<unsigned char>(s[1]));
  };
  const std::string_view t = ATexto;
  if (t.size() < 5 || t[2] != ':' || !digitos(t.substr(0, 2)) || !digitos(t.substr(3, 2))) return false;
  return rtl::TryEncodeTime(static_cast<uint16_t>(std::stoi(ATexto.substr(0, 2))),
                            static_cast<uint16_t>(std::stoi(ATexto.substr(3, 2))), 0, 0, AHorario);
}

TnfseRegimeEspecialTributacao RegimeTributarioInfisc(int32_t codigo) {
  using enum TnfseRegimeEspecialTributacao;
  switch (codigo) {
    case 1: return retSimplesNacional;
    case 2: return retMicroempresarioEmpresaPP;
    default: return retLucroReal;
  }
}

}  // namespace

bool TNFSeR_Infisc::LerXml() {
  LerDocumentoProprio(
      {}, [](const std::string& t) { return t.find("NFS-e") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS; },
      [this](TNode raiz) { tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz); });
  return true;
}

bool TNFSeR_Infisc::LerXmlRps(TNode ANode) { return LerXmlNfse(ANode); }

bool TNFSeR_Infisc::LerXmlNfse(TNode ANode) {
  TNode no = Filho(ANode, "NFS-e");
  if (!no) no = Filho(ANode, "infNFSe");
  if (!no) return true;
  TNFSe& n = *NFSe;
  // Every list is filled from this document alone.
  n.Servico.ItemServico.Clear();
  n.Despesa.Clear();
  n.CondicaoPagamento.Parcelas.Clear();
  LerId(Filho(no, "Id"));
  TNode prestador = Filho(no, "emit");
  LerPrestador(prestador ? prestador : Filho(no, "prest"));
  LerTomador(Filho(no, "TomS"));
  LerObra(Filho(no, "dadosDaObra"));
  LerItens(no);
  LerTotal(Filho(no, "total"));
  LerDespesas(no);
  LerTransportadora(Filho(no, "transportadora"));
  LerFaturas(Filho(no, "faturas"));
  LerInformacoesAdicionais(no);
  LerCampoLink();
  return true;
}

void TNFSeR_Infisc::LerId(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.cNFSe = Inteiro(ANode, "cNFS-e");
  n.CodigoVerificacao = std::to_string(n.cNFSe);
  n.InfID.ID = foundation::FiltrarDigitos(n.CodigoVerificacao);
  // "natOp" is a text of the layout: one of the nature codes gives that nature; any other text is
  // the note's own description of it, kept as written (the nature code is left as it was).
  const std::string natureza = Texto(ANode, "natOp");
  n.xNaturezaOperacao.clear();
  try {
    n.NaturezaOperacao = StrParaNaturezaOperacao(natureza);
  } catch (const foundation::EOrvoConversaoEnumeradoException&) {
    n.xNaturezaOperacao = natureza;
  }
  n.SeriePrestacao = Texto(ANode, "serie");
  n.Numero = Texto(ANode, "nNFS-e");
  n.refNF = Texto(ANode, "refNF");
  n.ModeloNFSe = Texto(ANode, "mod");
  n.Competencia = Data(ANode, "dEmi");
  // No hour is midnight; one that is none stops the reading naming it.
  const std::string hora = Texto(ANode, "hEmi");
  rtl::TDateTime horario = 0;
  if (!hora.empty() && !HoraInfisc(hora, horario)) CampoInvalido(ANode, "hEmi", Filho(ANode, "hEmi"));
  n.DataEmissao = rtl::DateOf(n.Competencia) + horario;
  n.Servico.CodigoMunicipio = Texto(ANode, "cMunFG");
  // 1.00 says whether the note was annulled, 1.01 whether it was cancelled; the later one wins.
  n.SituacaoNfse = TStatusNFSe::snNormal;
  if (Filho(ANode, "anulada") && rtl::SameText(Texto(ANode, "anulada"), "S")) n.SituacaoNfse = TStatusNFSe::snCancelado;
  if (Filho(ANode, "cancelada"))
    n.SituacaoNfse = Texto(ANode, "cancelada") == "S" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
  n.MotivoCancelamento = Texto(ANode, "motCanc");
  n.Producao = Texto(ANode, "ambienteEmi") == "1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  n.EmpreitadaGlobal =
      Texto(ANode, "empreitadaGlobal") == "1" ? TEmpreitadaGlobal::EgConstrucaoCivil : TEmpreitadaGlobal::EgOutros;
}

void TNFSeR_Infisc::LerPrestador(TNode ANode) {
  if (!ANode) return;
  TDadosPrestador& p = NFSe->Prestador;
  p.RazaoSocial = Texto(ANode, "xNome");
  p.NomeFantasia = Texto(ANode, "xFant");
  p.IdentificacaoPrestador.CpfCnpj = Texto(ANode, "CNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "IM");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(ANode, "IE");
  p.Contato.Telefone = Texto(ANode, "fone");
  p.Contato.Email = Texto(ANode, "xEmail");
  p.Contato.xSite = Texto(ANode, "xSite");
  NFSe->RegimeEspecialTributacao = RegimeTributarioInfisc(
      // An absent or empty regime is the Simples Nacional's (1).
      Texto(ANode, "regimeTrib").empty() ? 1 : Inteiro(ANode, "regimeTrib"));
  LerEndereco(Filho(ANode, "end"), p.Endereco);
}

void TNFSeR_Infisc::LerEndereco(TNode ANode, TEndereco& e) {
  if (!ANode) return;
  e.Endereco = Texto(ANode, "xLgr");
  e.Numero = Texto(ANode, "nro");
  e.Complemento = Texto(ANode, "xCpl");
  e.Bairro = Texto(ANode, "xBairro");
  e.CodigoMunicipio = Texto(ANode, "cMun");
  e.xMunicipio = Texto(ANode, "xMun");
  e.UF = Texto(ANode, "UF");
  e.CEP = Texto(ANode, "CEP");
  e.CodigoPais = Inteiro(ANode, "cPais");
  e.xPais = Texto(ANode, "xPais");
  if (e.xMunicipio.empty()) {
    std::string uf;
    LerMunicipioIbge(Inteiro(ANode, "cMun"), uf, e.xMunicipio);
    if (e.UF.empty()) e.UF = uf;
  }
}

void TNFSeR_Infisc::LerTomador(TNode ANode) {
  if (!ANode) return;
  TDadosTomador& t = NFSe->Tomador;
  t.RazaoSocial = Texto(ANode, "xNome");
  t.IdentificacaoTomador.CpfCnpj = ObterCNPJCPF(ANode);
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "IM");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(ANode, "IE");
  t.Contato.Telefone = Texto(ANode, "fone");
  t.Contato.Email = Texto(ANode, "xEmail");
  LerEndereco(Filho(ANode, "ender"), t.Endereco);
}

void TNFSeR_Infisc::LerObra(TNode ANode) {
  if (!ANode) return;
  TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  c.Endereco.Endereco = Texto(ANode, "xLogObra");
  c.Endereco.Complemento = Texto(ANode, "xComplObra");
  c.Endereco.Numero = Texto(ANode, "vNumeroObra");
  c.Endereco.Bairro = Texto(ANode, "xBairroObra");
  c.Endereco.CEP = Texto(ANode, "xCepObra");
  c.Endereco.CodigoMunicipio = Texto(ANode, "cCidadeObra");
  c.Endereco.xMunicipio = Texto(ANode, "xCidadeObra");
  c.Endereco.UF = Texto(ANode, "xUfObra");
  c.Endereco.CodigoPais = Inteiro(ANode, "cPaisObra");
  c.Endereco.xPais = Texto(ANode, "xPaisObra");
  c.Art = Texto(ANode, "numeroArt");
  c.nCei = Texto(ANode, "numeroCei");
  c.nProj = Texto(ANode, "numeroProj");
  c.nMatri = Texto(ANode, "numeroMatri");
}

void TNFSeR_Infisc::LerItens(TNode ANode) {
  TNFSe& n = *NFSe;
  n.Servico.MunicipioIncidencia = 0;
  for (TNode det : ANode->Childrens().FindAllAnyNs("det")) {
    if (TNode ibscbs = Filho(det, "IBSCBS")) ExtrairIBSCBS(ibscbs, n.IBSCBS);
    TNode serv = Filho(det, "serv");
    if (!serv) continue;
    TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
    LerServico(serv, item);
    if (TNode st = Filho(det, "ISSST")) {
      item.AliqISSST = Decimal(st, "pISSST");
      item.ValorISSST = Decimal(st, "vISSST");
      item.BaseCalculo = Decimal(st, "vBCST");
    }
  }
}

void TNFSeR_Infisc::LerServico(TNode ANode, TItemServicoCollectionItem& i) {
  TNFSe& n = *NFSe;
  const auto primeiroNaoZero = [&](const char* AAntigo, const char* ANovo) {
    const double v = Decimal(ANode, AAntigo);
    return v != 0 ? v : Decimal(ANode, ANovo);
  };
  i.CodServ = Texto(ANode, "cServ");
  i.CodLCServ = Texto(ANode, "cLCServ");
  i.Descricao = i.CodServ + " - " + Texto(ANode, "xServ");
  i.Quantidade = Decimal(ANode, "qTrib");
  i.ValorUnitario = Decimal(ANode, "vUnit");
  i.ValorTotal = Decimal(ANode, "vServ");
  i.DescontoIncondicionado = Decimal(ANode, "vDesc");
  i.Aliquota = Decimal(ANode, "pISS");
  i.ValorISS = Decimal(ANode, "vISS");
  i.BaseCalculo = Decimal(ANode, "vBCISS");
  i.ValorReducao = Decimal(ANode, "vRed");
  i.ValorIRRF = Decimal(ANode, "vRetIR");
  i.AliqRetIRRF = Decimal(ANode, "pRetIR");
  i.ValorBCRetIRRF = Decimal(ANode, "vBCRetIR");
  i.ValorPIS = primeiroNaoZero("vRetLei10833-PIS-PASEP", "vRetPISPASEP");
  i.AliqRetPIS = Decimal(ANode, "pRetPISPASEP");
  i.ValorBCPIS = Decimal(ANode, "vBCPISPASEP");
  i.ValorCOFINS = primeiroNaoZero("vRetLei10833-COFINS", "vRetCOFINS");
  i.AliqRetCOFINS = Decimal(ANode, "pRetCOFINS");
  i.ValorBCCOFINS = Decimal(ANode, "vBCCOFINS");
  i.ValorCSLL = primeiroNaoZero("vRetLei10833-CSLL", "vRetCSLL");
  i.AliqRetCSLL = Decimal(ANode, "pRetCSLL");
  i.ValorBCCSLL = Decimal(ANode, "vBCCSLL");
  i.ValorINSS = Decimal(ANode, "vRetINSS");
  i.AliqRetINSS = Decimal(ANode, "pRetINSS");
  i.ValorBCINSS = Decimal(ANode, "vBCINSS");
  i.totalAproxTribServ = Decimal(ANode, "totalAproxTribServ");
  // The first item that names the incidence municipality gives it; the first NBS code likewise.
  if (n.Servico.MunicipioIncidencia == 0) n.Servico.MunicipioIncidencia = Inteiro(ANode, "localTributacao");
  if (n.Servico.CodigoNBS.empty()) n.Servico.CodigoNBS = Texto(ANode, "cNBS");
  if (!Texto(ANode, "tpRetPisCofins").empty())
    n.Servico.Valores.tribFed.tpRetPisCofins = LerCodigo(ANode, "tpRetPisCofins", StrParatpRetPisCofins);
}

void TNFSeR_Infisc::LerTotal(TNode ANode) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  v.ValorServicos = Decimal(ANode, "vServ");
  v.DescontoIncondicionado = Decimal(ANode, "vDesc");
  v.ValorLiquidoNfse = Decimal(ANode, "vtLiq");
  v.ValorDespesasNaoTributaveis = Decimal(ANode, "vtDespesas");
  v.totalAproxTrib = Decimal(ANode, "totalAproxTrib");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  if (TNode iss = Filho(ANode, "ISS")) {
    v.BaseCalculo = Decimal(iss, "vBCISS");
    v.ValorIss = Decimal(iss, "vISS");
    v.ValorIssRetido = Decimal(iss, "vSTISS");
    if (v.ValorIssRetido > 0) v.IssRetido = TnfseSituacaoTributaria::stRetencao;
  }
  if (TNode ret = Filho(ANode, "Ret")) {
    v.ValorIr = Decimal(ret, "vRetIR");
    v.ValorPis = Decimal(ret, "vRetPISPASEP");
    v.ValorCofins = Decimal(ret, "vRetCOFINS");
    v.ValorCsll = Decimal(ret, "vRetCSLL");
    v.ValorInss = Decimal(ret, "vRetINSS");
    v.RetencoesFederais = v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss;
  }
}

void TNFSeR_Infisc::LerDespesas(TNode ANode) {
  TDespesaCollection& despesas = NFSe->Despesa;
  const auto ler = [&](TNode ADespesa) {
    TDespesaCollectionItem& d = *despesas.New();
    d.nItemDesp = Texto(ADespesa, "nItemDesp");
    d.xDesp = Texto(ADespesa, "xDesp");
    d.dDesp = Data(ADespesa, "dDesp");
    d.vDesp = Decimal(ADespesa, "vDesp");
  };
  // The writer puts each expense in its own "despesa"; a group holding the values itself is one
  // expense.
  for (TNode grupo : ANode->Childrens().FindAllAnyNs("despesas")) {
    const auto entradas = grupo->Childrens().FindAllAnyNs("despesa");
    if (entradas.empty()) ler(grupo);
    for (TNode d : entradas) ler(d);
  }
}

void TNFSeR_Infisc::LerTransportadora(TNode ANode) {
  if (!ANode) return;
  TDadosTransportadora& t = NFSe->Transportadora;
  t.xNomeTrans = Texto(ANode, "xNomeTrans");
  t.xCpfCnpjTrans = Texto(ANode, "xCpfCnpjTrans");
  t.xInscEstTrans = Texto(ANode, "xInscEstTrans");
  t.xPlacaTrans = Texto(ANode, "xPlacaTrans");
  t.xEndTrans = Texto(ANode, "xEndTrans");
  t.cMunTrans = Inteiro(ANode, "cMunTrans");
  t.xMunTrans = Texto(ANode, "xMunTrans");
  t.xUFTrans = Texto(ANode, "xUfTrans");
  t.cPaisTrans = Inteiro(ANode, "cPaisTrans");
  t.xPaisTrans = Texto(ANode, "xPaisTrans");
  t.vTipoFreteTrans = Texto(ANode, "vTipoFreteTrans") == "1" ? TnfseFrete::tfTomador : TnfseFrete::tfPrestador;
}

void TNFSeR_Infisc::LerFaturas(TNode ANode) {
  if (!ANode) return;
  for (TNode fat : ANode->Childrens().FindAllAnyNs("fat")) {
    TParcelasCollectionItem& p = *NFSe->CondicaoPagamento.Parcelas.New();
    p.Parcela = Texto(fat, "nFat");
    p.DataVencimento = Data(fat, "dVenc");
    p.Valor = Decimal(fat, "vFat");
  }
}

void TNFSeR_Infisc::LerInformacoesAdicionais(TNode ANode) {
  TNFSe& n = *NFSe;
  std::string texto;
  if (TNode obs = Filho(ANode, "Observacoes")) texto = Filho(obs, "xInf") ? Texto(obs, "xInf") : Texto(obs, "xinf");
  const auto pedacos = ANode->Childrens().FindAllAnyNs("infAdic");
  if (!pedacos.empty()) {
    texto.clear();
    for (TNode p : pedacos) texto += rtl::VarToStr(ObterConteudo(p, dfe::TOrvoTipoCampo::tcStr));
    texto = foundation::SubstituirTextoRapido(texto, FQuebradeLinha, "\r\n");
  }
  n.OutrasInformacoes = texto;
  n.infAdicAT = Texto(ANode, "infAdicAT") == "1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

}  // namespace orvo::nfse

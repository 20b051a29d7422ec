// nfse/providers/speedgov/nfse_r_speedgov.cpp — reading SpeedGov's groups of an NFS-e and its INI
// keys.
#include "nfse/providers/speedgov/nfse_r_speedgov.h"

#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/providers/speedgov/nfse_ini_speedgov.h"
#include "nfse/providers/tecnos/nfse_ini_tecnos.h"

namespace orvo::nfse {

void TNFSeR_SpeedGov::ExtrairInfNfse(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairInfNfse(ANode);
  TNode inf = Filho(ANode, "InfNfse");
  if (!inf) return;
  if (TNode dados = Filho(inf, "DadosDPS")) ExtrairDadosDPS(dados);
  ExtrairDestinatario(inf);
  if (TNode controle = Filho(inf, "ControleIBSCBS")) ExtrairControleIBSCBS(controle);
  if (TNode grupo = Filho(inf, "IBSCBS")) ExtrairGrupoIBSCBS(grupo);
}

void TNFSeR_SpeedGov::ExtrairDadosDPS(TNode ANode) {
  TNFSe& n = *NFSe;
  n.tpEmit = LerCodigo(ANode, "TpEmit", StrParatpEmit);
  // The writer leaves "DhEmi" out without an issue date: a note without it keeps the RPS date
  // its other groups gave; one that is no date-time stops the reading naming it.
  if (!Texto(ANode, "DhEmi").empty()) n.DataEmissaoRps = DataHora(ANode, "DhEmi");
  n.verAplic = Texto(ANode, "VerAplic");
  n.cLocEmi = Texto(ANode, "CLocEmi");
  n.Servico.CodigoMunicipio = Texto(ANode, "CLocPrestacao");
  n.Servico.CodigoServicoNacional = Texto(ANode, "CTribNac");
  n.Servico.Valores.tribMun.tribISSQN = LerCodigo(ANode, "TribIssqn", StrParatribISSQN);
  n.Servico.Valores.tribMun.tpRetISSQN = LerCodigo(ANode, "TpRetIssqn", StrParatpRetISSQN);
  n.OptanteSN = LerCodigo(ANode, "OpSimpNac", StrParaOptanteSN);
  n.RegimeEspecialTributacao = LerCodigoDoProvedor(ANode, "RegEspTrib", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
  // The assessment regime belongs to the ME/EPP option only.
  if (n.OptanteSN == TOptanteSN::osnOptanteMEEPP)
    n.RegimeApuracaoSN = LerCodigo(ANode, "RegApTribSN", StrParaRegimeApuracaoSN);
  if (const std::string serie = Texto(ANode, "serie"); !serie.empty()) n.IdentificacaoRps.Serie = serie;
  if (const std::string numero = Texto(ANode, "nDPS"); !numero.empty()) n.IdentificacaoRps.Numero = numero;
  if (const rtl::TDateTime competencia = Data(ANode, "dCompet"); competencia > 0) n.Competencia = competencia;
}

void TNFSeR_SpeedGov::ExtrairDestinatario(TNode ANode) {
  TNode d = Filho(ANode, "Destinatario");
  if (!d) return;
  TDadosdaPessoa& dest = NFSe->IBSCBS.dest;
  dest.CNPJCPF = Texto(d, "CnpjCpf");
  dest.xNome = Texto(d, "Nome");
  dest.ender.xLgr = Texto(d, "Logradouro");
  dest.ender.nro = Texto(d, "Numero");
  dest.ender.xCpl = Texto(d, "Complemento");
  dest.ender.xBairro = Texto(d, "Bairro");
  dest.ender.DescricaoMunicipio = Texto(d, "Cidade");
  dest.ender.UF = Texto(d, "UF");
  dest.ender.endNac.CEP = Texto(d, "CEP");
  // A code missing or not a number reads as 0 (the writer leaves both out without an address).
  dest.ender.endNac.cMun = Inteiro(d, "CodMunicipio");
  dest.ender.endExt.cPais = Inteiro(d, "CodPais");
  dest.email = Texto(d, "Email");
  dest.fone = Texto(d, "Telefone");
}

void TNFSeR_SpeedGov::ExtrairControleIBSCBS(TNode ANode) {
  TIBSCBSDPS& g = NFSe->IBSCBS;
  g.finNFSe = StrParafinNFSe(Texto(ANode, "FinNFSe"));
  g.indFinal = StrParaindFinal(Texto(ANode, "IndFinal"));
  g.tpOper = StrParatpOperGovNFSe(Texto(ANode, "TpOper"));
  g.tpEnteGov = dfe::TextoParaTpEnteGov(Texto(ANode, "TpEnteGov"));
  g.indDest = StrParaindDest(Texto(ANode, "IndDest"));
  g.cIndOp = Texto(ANode, "CIndOp");
  g.valores.trib.gIBSCBS.CST = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CST"));
  g.valores.trib.gIBSCBS.cClassTrib = Texto(ANode, "cClassTrib");
}

void TNFSeR_SpeedGov::ExtrairGrupoIBSCBS(TNode ANode) {
  TNFSe& n = *NFSe;
  Tvalorestrib& v = n.IBSCBS.valores;
  TIBSCBSNfse& nfse = n.infNFSe.IBSCBS;
  n.Servico.Valores.BaseCalculo = Decimal(ANode, "IBSCBSBaseCalculo");
  v.IbsEstadual = Decimal(ANode, "IBSUFAliquota");
  v.IbsMunicipal = Decimal(ANode, "IBSMunAliquota");
  v.Cbs = Decimal(ANode, "CBSAliquota");
  v.ValorIbsEstadual = Decimal(ANode, "IBSUFValor");
  v.ValorIbsMunicipal = Decimal(ANode, "IBSMunValor");
  v.ValorCbs = Decimal(ANode, "CBSValor");
  nfse.valores.uf.pRedAliqUF = Decimal(ANode, "IBSUFPercReducao");
  nfse.valores.mun.pRedAliqMun = Decimal(ANode, "IBSMunPercReducao");
  nfse.valores.fed.pRedAliqCBS = Decimal(ANode, "CBSPercReducao");
  nfse.valores.uf.pAliqEfetUF = Decimal(ANode, "IBSUFAliquotaEfetiva");
  nfse.valores.mun.pAliqEfetMun = Decimal(ANode, "IBSMunAliquotaEfetiva");
  nfse.valores.fed.pAliqEfetCBS = Decimal(ANode, "CBSAliquotaEfetiva");
  n.Servico.Valores.ValorTotalNotaFiscal = Decimal(ANode, "ValorTotalComTributos");
  nfse.cLocalidadeIncid = Inteiro(ANode, "LocalidadeIncidenciaCod");
  nfse.xLocalidadeIncid = Texto(ANode, "LocalidadeIncidenciaNome");
}

void TNFSeR_SpeedGov::LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) {
  TNFSeR_ABRASFv1::LerSecaoIdentificacaoNFSe(AINIRec);
  ini::LerSecaoDoIniSeHouver(AINIRec, "IdentificacaoNFSe", CamposIdentificacaoNFSeSpeedGov(*NFSe));
}

void TNFSeR_SpeedGov::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  // A section holding only SpeedGov's keys leaves the values the items gave as they are.
  if (ValoresAlemDosSpeedGov(AINIRec)) TNFSeR_ABRASFv1::LerSecaoValores(AINIRec);
  ini::LerSecaoDoIniSeHouver(AINIRec, "Valores", CamposValoresSpeedGov(*NFSe));
}

void TNFSeR_SpeedGov::LerSecaoIBSCBSDPS(const rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS) {
  // The note's own DPS group is the one the section fills.
  ini::LerSecaoDoIniSeHouver(AINIRec, "IBSCBSValores", CamposIBSCBSValoresTecnos(*NFSe));
  TNFSeR_ABRASFv1::LerSecaoIBSCBSDPS(AINIRec, IBSCBS);
}

}  // namespace orvo::nfse

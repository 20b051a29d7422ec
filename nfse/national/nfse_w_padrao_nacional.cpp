// nfse/national/nfse_w_padrao_nacional.cpp — the DPS and the NFS-e of the national layout: the
// document frame, the ids and the access key, identification, parties, service, values and taxes.
#include "nfse/national/nfse_w_padrao_nacional.h"

#include "dfe/xml/xml_base.h"
#include "foundation/documents/validador.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMaximoOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr int kCodigoBacenBrasil = 1058;

void Anexar(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

// "1" for a document of exactly 11 digits (CPF), else "2".
std::string TipoInscricao(const std::string& digitos) { return digitos.size() == 11 ? "1" : "2"; }

}  // namespace

// ---- Document, ids and key ---------------------------------------------------------------

bool TNFSeW_PadraoNacional::GerarXml() {
  AjustarOpcoes();
  CarregarIniParamsTab(true);
  ListaDeAlertas.Clear();
  Document().Clear();

  FpVersao = VersaoNFSeParaStr(VersaoNFSe);
  if (GerarNFSeInteira) {
    Document().SetRoot(GravarNFSe());
    return true;
  }
  TNode dps = NovoDPS(false);
  dfe::TOrvoXmlNode* raiz = dps.get();
  Document().SetRoot(std::move(dps));
  if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum) MontarDiscriminacao();
  Anexar(*raiz, GravarInfDPS());
  return true;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::NovoDPS(bool AEmbutido) {
  NFSe->InfID.ID = "DPS" + ComporIdDps();
  if (AEmbutido && IDDPSVazio) NFSe->InfID.ID.clear();
  TNode dps = NovoElemento("DPS", Owner().ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao);
  dps->SetAttribute("versao", FpVersao);
  return dps;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarDPS() {
  TNode dps = NovoDPS(true);
  Anexar(*dps, GravarInfDPS());
  return dps;
}

std::string TNFSeW_PadraoNacional::ComporIdDps() {
  const std::string documento = foundation::FiltrarDigitos(
      CNPJEmitente.empty() ? NFSe->Prestador.IdentificacaoPrestador.CpfCnpj : CNPJEmitente);
  return foundation::PreencherComZeros(std::to_string(CodMunEmit), 7) + TipoInscricao(documento) +
         foundation::PreencherComZeros(documento, 14) + foundation::PreencherComZeros(NFSe->IdentificacaoRps.Serie, 5) +
         foundation::PreencherComZeros(NFSe->IdentificacaoRps.Numero, 15);
}

std::string TNFSeW_PadraoNacional::ComporChaveNFSe() {
  const std::string documento = foundation::FiltrarDigitos(
      CNPJEmitente.empty() ? NFSe->Prestador.IdentificacaoPrestador.CpfCnpj : CNPJEmitente);
  const TDateTime emissao = foundation::DataHoraDaUF(NFSe->Prestador.Endereco.UF, NFSe->DataEmissaoRps);
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(emissao, ano, mes, dia);
  const std::string sequencia = NFSe->infNFSe.nDFSe.empty() ? NFSe->IdentificacaoRps.Numero : NFSe->infNFSe.nDFSe;
  int64_t numero = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(sequencia), numero)) numero = 1;

  const std::string chave = foundation::PreencherComZeros(std::to_string(CodMunEmit), 7) + "1" +
                            TipoInscricao(documento) + foundation::PreencherComZeros(documento, 14) +
                            foundation::PreencherComZeros(NFSe->IdentificacaoRps.Numero, 13) +
                            foundation::NumeroComZeros(ano % 100, 2) + foundation::NumeroComZeros(mes, 2) +
                            foundation::NumeroComZeros(numero, 9);
  return chave + foundation::DigitoModulo11(chave, 2, 9);
}

std::string TNFSeW_PadraoNacional::DataHoraComFuso(TDateTime ADataHora, const std::string& AFuso) const {
  return foundation::DataHoraIso(ADataHora) +
         (AFuso.empty() ? foundation::TextoDoFusoHorario(NFSe->Prestador.Endereco.UF, ADataHora) : AFuso);
}

std::string TNFSeW_PadraoNacional::MunicipioDeEmissao() const {
  if (!NFSe->cLocEmi.empty()) return NFSe->cLocEmi;
  switch (NFSe->tpEmit) {
    case TtpEmit::teTomador: return NFSe->Tomador.Endereco.CodigoMunicipio;
    case TtpEmit::teIntermediario: return NFSe->Intermediario.Endereco.CodigoMunicipio;
    default: return NFSe->Prestador.Endereco.CodigoMunicipio;
  }
}

bool TNFSeW_PadraoNacional::TemIBSCBS() const {
  const TIBSCBSDPS& g = NFSe->IBSCBS;
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

// ---- infDPS ---------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarInfDPS() {
  TNode no = NovoElemento("infDPS");
  if (const std::string& id = Owner().ConfigGeral().Identificador; !id.empty()) no->SetAttribute(id, NFSe->InfID.ID);

  const TDateTime emissao = NFSe->DataEmissaoRps != 0 ? NFSe->DataEmissaoRps : NFSe->DataEmissao;
  const std::string fusoEmissao = NFSe->DataEmissaoRps != 0 ? NFSe->DataEmissaoRpsFuso : std::string();
  int64_t serie = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(NFSe->IdentificacaoRps.Serie), serie)) serie = 0;

  Anexar(*no, GerarCampo(tcStr, "#1", "tpAmb", 1, 1, static_cast<int16_t>(NrOcorrtpAmb), dfe::TipoAmbienteParaTexto(Ambiente)));
  Anexar(*no, GerarCampo(tcStr, "#1", "dhEmi", 25, 25, 1, DataHoraComFuso(emissao, fusoEmissao), "Data de emissão"));
  Anexar(*no, GerarCampo(tcStr, "#1", "verAplic", 1, 20, 1, NFSe->verAplic));
  Anexar(*no, GerarCampo(tcInt, "#1", "serie", static_cast<int16_t>(TamMinimo), 5, 1, serie));
  Anexar(*no, GerarCampo(tcStr, "#1", "nDPS", 1, 15, 1, NFSe->IdentificacaoRps.Numero));
  Anexar(*no, GerarCampo(tcDat, "#1", "dCompet", 10, 10, 1, rtl::VarFromDateTime(NFSe->Competencia)));
  Anexar(*no, GerarCampo(tcStr, "#1", "tpEmit", 1, 1, 1, tpEmitParaStr(NFSe->tpEmit)));
  Anexar(*no, GerarCampo(tcStr, "#1", "cMotivoEmisTI", 1, 1, 0, cMotivoEmisTIParaStr(NFSe->cMotivoEmisTI)));
  Anexar(*no, GerarCampo(tcStr, "#1", "cLocEmi", 7, 7, 1, MunicipioDeEmissao()));
  Anexar(*no, GravarSubst());
  Anexar(*no, GravarPrest());
  Anexar(*no, GravarToma());
  Anexar(*no, GravarInterm());
  Anexar(*no, GravarServ());
  Anexar(*no, GravarValores());
  if (TemIBSCBS()) Anexar(*no, GravarIBSCBS(NFSe->IBSCBS));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarSubst() {
  const TSubstituicao& s = NFSe->subst;
  if (s.chSubstda.empty()) return nullptr;
  TNode no = NovoElemento("subst");
  Anexar(*no, GerarCampo(tcStr, "#1", "chSubstda", 1, 50, 1, s.chSubstda));
  Anexar(*no, GerarCampo(tcStr, "#1", "cMotivo", 2, 2, 1, cMotivoParaStr(s.cMotivo)));
  Anexar(*no, GerarCampo(tcStr, "#1", "xMotivo", 15, 255, 0, s.xMotivo));
  return no;
}

// ---- Parties --------------------------------------------------------------------------------

void TNFSeW_PadraoNacional::GravarIdentificacao(dfe::TOrvoXmlNode& ANo, const TIdentificacao& AId) {
  if (!AId.CpfCnpj.empty()) {
    Anexar(ANo, IncluirCNPJCPF("#1", "#1", AId.CpfCnpj, true, true));
  } else if (!AId.Nif.empty()) {
    Anexar(ANo, GerarCampo(tcStr, "#1", "NIF", 1, 40, 1, AId.Nif));
  } else {
    Anexar(ANo, GerarCampo(tcStr, "#1", "cNaoNIF", 1, 1, 1, NaoNIFParaStr(AId.cNaoNIF)));
  }
}

void TNFSeW_PadraoNacional::GravarRua(dfe::TOrvoXmlNode& ANo, const TEndereco& AEndereco) {
  Anexar(ANo, GerarCampo(tcStr, "#1", "xLgr", 1, 255, 1, AEndereco.Endereco));
  Anexar(ANo, GerarCampo(tcStr, "#1", "nro", 1, 60, 1, AEndereco.Numero));
  Anexar(ANo, GerarCampo(tcStr, "#1", "xCpl", 1, 156, 0, AEndereco.Complemento));
  Anexar(ANo, GerarCampo(tcStr, "#1", "xBairro", 1, 60, 1, AEndereco.Bairro));
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarPrest() {
  const TDadosPrestador& p = NFSe->Prestador;
  const bool emitente = NFSe->tpEmit == TtpEmit::tePrestador;
  TNode no = NovoElemento("prest");
  GravarIdentificacao(*no, p.IdentificacaoPrestador);
  Anexar(*no, GerarCampo(tcStr, "#1", "CAEPF", 1, 14, 0, p.IdentificacaoPrestador.CAEPF));
  Anexar(*no, GerarCampo(tcStr, "#1", "IM", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal));
  if (!emitente || NomeDoPrestadorSempre)
    Anexar(*no, GerarCampo(tcStr, "#1", "xNome", 1, 300, 0, p.RazaoSocial));
  if (!emitente) {
    const TEndereco& e = p.Endereco;
    if (!e.Endereco.empty()) {
      // A national address without CEP is written without "endNac".
      TNode end = NovoElemento("end");
      if (!e.CodigoMunicipio.empty()) {
        if (!e.CEP.empty()) Anexar(*end, NovoEndNac(e));
      } else {
        Anexar(*end, NovoEndExt(e, true));
      }
      GravarRua(*end, e);
      Anexar(*no, std::move(end));
    }
  }
  Anexar(*no, GerarCampo(tcStr, "#1", "fone", 6, 20, 0, p.Contato.Telefone));
  Anexar(*no, GerarCampo(tcStr, "#1", "email", 1, 80, 0, p.Contato.Email));
  Anexar(*no, GravarRegTrib());
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarRegTrib() {
  TNode no = NovoElemento("regTrib");
  Anexar(*no, GerarCampo(tcStr, "#1", "opSimpNac", 1, 1, 1, OptanteSNParaStr(NFSe->OptanteSN),
                         "Indicador do Optante pelo Simples Nacional"));
  if (NFSe->OptanteSN == TOptanteSN::osnOptanteMEEPP) {
    Anexar(*no, GerarCampo(tcStr, "#1", "regApTribSN", 1, 1, 1, RegimeApuracaoSNParaStr(NFSe->RegimeApuracaoSN)));
  }
  Anexar(*no, GerarCampo(tcStr, "#1", "regEspTrib", 1, 1, 1,
                         Owner().RegimeEspecialTributacaoToStr(NFSe->RegimeEspecialTributacao),
                         "Regime Especial de Tributação do ISSQN"));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarParte(std::string_view ATag, const TIdentificacao& AId,
                                                      const std::string& ARazaoSocial, const TEndereco& AEndereco,
                                                      const TContato& AContato) {
  TNode no = NovoElemento(ATag);
  GravarIdentificacao(*no, AId);
  Anexar(*no, GerarCampo(tcStr, "#1", "CAEPF", 1, 14, 0, AId.CAEPF));
  Anexar(*no, GerarCampo(tcStr, "#1", "IM", 1, 15, 0, AId.InscricaoMunicipal));
  Anexar(*no, GerarCampo(tcStr, "#1", "xNome", 1, 300, 1, ARazaoSocial));
  Anexar(*no, GravarEnderecoParte(AEndereco));
  Anexar(*no, GerarCampo(tcStr, "#1", "fone", 6, 20, 0, AContato.Telefone));
  Anexar(*no, GerarCampo(tcStr, "#1", "email", 1, 80, 0, AContato.Email));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarEnderecoParte(const TEndereco& e) {
  if (e.CodigoMunicipio.empty() && e.CodigoPais == 0) return nullptr;
  TNode end = NovoElemento("end");
  Anexar(*end, !e.CodigoMunicipio.empty() ? NovoEndNac(e) : NovoEndExt(e, true));
  GravarRua(*end, e);
  return end;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::NovoEndNac(const TEndereco& e) {
  TNode nac = NovoElemento("endNac");
  Anexar(*nac, GerarCampo(tcStr, "#1", "cMun", 7, 7, 1, e.CodigoMunicipio));
  Anexar(*nac, GerarCampo(tcStr, "#1", "CEP", 8, 8, 1, e.CEP));
  return nac;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::NovoEndExt(const TEndereco& e, bool AComPais) {
  TNode ext = NovoElemento("endExt");
  if (AComPais) Anexar(*ext, GerarCampo(tcStr, "#1", "cPais", 2, 2, 1, CodigoBacenParaSiglaPais(e.CodigoPais)));
  Anexar(*ext, GerarCampo(tcStr, "#1", "cEndPost", 1, 11, 1, e.CEP));
  Anexar(*ext, GerarCampo(tcStr, "#1", "xCidade", 1, 60, 1, e.xMunicipio));
  Anexar(*ext, GerarCampo(tcStr, "#1", "xEstProvReg", 1, 60, 1, e.UF));
  return ext;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarToma() {
  const TDadosTomador& t = NFSe->Tomador;
  if (t.RazaoSocial.empty()) return nullptr;
  // The name a note without a taker is given when read: no taker to write.
  if (t.RazaoSocial == kTomadorNaoIdentificado && t.IdentificacaoTomador.CpfCnpj.empty() &&
      t.IdentificacaoTomador.Nif.empty())
    return nullptr;
  return GravarParte("toma", t.IdentificacaoTomador, t.RazaoSocial, t.Endereco, t.Contato);
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarInterm() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty()) return nullptr;
  return GravarParte("interm", i.Identificacao, i.RazaoSocial, i.Endereco, i.Contato);
}

// ---- serv -----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarServ() {
  const TDadosServico& s = NFSe->Servico;
  TNode no = NovoElemento("serv");

  TNode loc = NovoElemento("locPrest");
  if (!s.CodigoMunicipio.empty()) {
    Anexar(*loc, GerarCampo(tcStr, "#1", "cLocPrestacao", 7, 7, 1, s.CodigoMunicipio));
  } else {
    Anexar(*loc, GerarCampo(tcStr, "#1", "cPaisPrestacao", 2, 2, 1, CodigoBacenParaSiglaPais(s.CodigoPais)));
  }
  Anexar(*no, std::move(loc));

  TNode cserv = NovoElemento("cServ");
  Anexar(*cserv, GerarCampo(tcStr, "#1", "cTribNac", 6, 6, 1, s.ItemListaServico));
  Anexar(*cserv, GerarCampo(tcStr, "#1", "cTribMun", 3, 3, 0, s.CodigoTributacaoMunicipio));
  // A description read from a document and not changed since goes as it was read: its real line
  // breaks, which the layout allows, and its characters that are the options' marker stay, only
  // accents and blanks treated as the options say. Any other goes with the options' marker and
  // each line break as the provider's mark: left to the field writer a break would become the
  // configured marker, which the reader does not turn back.
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  const bool comoLida = !s.DiscriminacaoLida.empty() &&
                        foundation::SubstituirTextoRapido(s.DiscriminacaoLida, quebra, "\r\n") == s.Discriminacao;
  const std::string descricao =
      comoLida ? dfe::TratarTextoXml(Opcoes().RetirarEspacos, s.DiscriminacaoLida, Opcoes().RetirarAcentos, false, "")
               : foundation::TrocarQuebrasDeLinha(
                     foundation::SubstituirTextoRapido(s.Discriminacao, Opcoes().QuebraLinha, quebra), quebra);
  Anexar(*cserv, GerarCampo(tcStr, "#1", "xDescServ", 1, 2000, 1, descricao, "", !comoLida));
  Anexar(*cserv, GerarCampo(tcStr, "#1", "cNBS", 9, 9, 0, s.CodigoNBS));
  Anexar(*cserv, GerarCampo(tcStr, "#1", "cIntContrib", 1, 20, 0, s.CodigoInterContr));
  Anexar(*no, std::move(cserv));

  Anexar(*no, GravarComExt());
  Anexar(*no, GravarLsadppu());
  Anexar(*no, GravarObra());
  Anexar(*no, GravarAtvEvento());
  Anexar(*no, GravarInfoCompl());
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarComExt() {
  const TComExterior& c = NFSe->Servico.comExt;
  if (c.tpMoeda < 1) return nullptr;
  TNode no = NovoElemento("comExt");
  Anexar(*no, GerarCampo(tcStr, "#1", "mdPrestacao", 1, 1, 1, mdPrestacaoParaStr(c.mdPrestacao)));
  Anexar(*no, GerarCampo(tcStr, "#1", "vincPrest", 1, 1, 1, vincPrestParaStr(c.vincPrest)));
  Anexar(*no, GerarCampo(tcInt, "#1", "tpMoeda", 3, 3, 1, c.tpMoeda));
  Anexar(*no, GerarCampo(tcDe2, "#1", "vServMoeda", 1, 15, 1, c.vServMoeda));
  Anexar(*no, GerarCampo(tcStr, "#1", "mecAFComexP", 2, 2, 1, mecAFComexPParaStr(c.mecAFComexP)));
  Anexar(*no, GerarCampo(tcStr, "#1", "mecAFComexT", 2, 2, 1, mecAFComexTParaStr(c.mecAFComexT)));
  Anexar(*no, GerarCampo(tcStr, "#1", "movTempBens", 1, 1, 1, MovTempBensParaStr(c.movTempBens)));
  Anexar(*no, GerarCampo(tcStr, "#1", "nDI", 1, 12, 0, c.nDI));
  Anexar(*no, GerarCampo(tcStr, "#1", "nRE", 1, 12, 0, c.nRE));
  Anexar(*no, GerarCampo(tcInt, "#1", "mdic", 1, 1, 1, c.mdic));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarLsadppu() {
  const TLocacao& l = NFSe->Servico.Locacao;
  if (VersaoNFSe != TVersaoNFSe::ve100 || l.extensao.empty()) return nullptr;
  TNode no = NovoElemento("lsadppu");
  Anexar(*no, GerarCampo(tcStr, "#1", "categ", 1, 1, 1, categParaStr(l.categ)));
  Anexar(*no, GerarCampo(tcStr, "#1", "objeto", 1, 1, 1, objetoParaStr(l.objeto)));
  Anexar(*no, GerarCampo(tcStr, "#1", "extensao", 1, 5, 1, l.extensao));
  Anexar(*no, GerarCampo(tcInt, "#1", "nPostes", 1, 6, 1, l.nPostes));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarObra() {
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Cib <= 0 && c.Endereco.CEP.empty()) return nullptr;
  TNode no = NovoElemento("obra");
  Anexar(*no, GerarCampo(tcStr, "#1", "inscImobFisc", 1, 30, 0, c.inscImobFisc));
  if (!c.CodigoObra.empty()) {
    Anexar(*no, GerarCampo(tcStr, "#1", "cObra", 1, 30, 1, c.CodigoObra));
  } else if (c.Cib >= 1) {
    Anexar(*no, GerarCampo(tcStr, "#1", "cCIB", 1, 8, 1, foundation::NumeroComZeros(c.Cib, 8)));
  } else {
    const int pais = c.Endereco.CodigoPais;
    Anexar(*no, GravarEnderecoSimples(c.Endereco, pais != 0 && pais != kCodigoBacenBrasil));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarEndExt() { return NovoEndExt(NFSe->ConstrucaoCivil.Endereco, false); }

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarEnderecoSimples(const TEndereco& e, bool AExterior) {
  TNode end = NovoElemento("end");
  if (AExterior) {
    Anexar(*end, &e == &NFSe->ConstrucaoCivil.Endereco ? GravarEndExt() : NovoEndExt(e, false));
  } else {
    Anexar(*end, GerarCampo(tcStr, "#1", "CEP", 8, 8, 1, e.CEP));
  }
  GravarRua(*end, e);
  return end;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarAtvEvento() {
  const TEvento& e = NFSe->Servico.Evento;
  if (e.xNome.empty()) return nullptr;
  TNode no = NovoElemento("atvEvento");
  Anexar(*no, GerarCampo(tcStr, "#1", "xNome", 1, 255, 1, e.xNome));
  Anexar(*no, GerarCampo(tcDat, "#1", "dtIni", 10, 10, 1, rtl::VarFromDateTime(e.dtIni)));
  Anexar(*no, GerarCampo(tcDat, "#1", "dtFim", 10, 10, 1, rtl::VarFromDateTime(e.dtFim)));
  if (!e.idAtvEvt.empty()) {
    Anexar(*no, GerarCampo(tcStr, "#1", "idAtvEvt", 1, 30, 1, e.idAtvEvt));
  } else {
    Anexar(*no, GravarEnderecoSimples(e.Endereco, !e.Endereco.UF.empty()));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarInfoCompl() {
  const TinfoCompl& i = NFSe->Servico.infoCompl;
  if (i.idDocTec.empty() && i.docRef.empty() && i.xInfComp.empty() && i.xPed.empty() && i.gItemPed.Count() == 0) {
    return nullptr;
  }
  TNode no = NovoElemento("infoCompl");
  Anexar(*no, GerarCampo(tcStr, "#1", "idDocTec", 1, 40, 0, i.idDocTec));
  Anexar(*no, GerarCampo(tcStr, "#1", "docRef", 1, 255, 0, i.docRef));
  Anexar(*no, GerarCampo(tcStr, "#1", "xPed", 1, 60, 0, i.xPed));
  if (i.gItemPed.Count() > 0) {
    if (i.gItemPed.Count() >= 100) {
      RegistrarAlerta("#1", "xItemPed", "", std::string(kMaximoOcorrencias) + "99");
    }
    TNode grupo = NovoElemento("gItemPed");
    for (int k = 0; k < i.gItemPed.Count(); ++k) {
      Anexar(*grupo, GerarCampo(tcStr, "#1", "xItemPed", 1, 60, 1, i.gItemPed.Items(k)->xItemPed));
    }
    Anexar(*no, std::move(grupo));
  }
  // Its line breaks (the layout allows no real one here) go as the provider's mark, which the
  // reader turns back into breaks.
  Anexar(*no, GerarCampo(tcStr, "#1", "xInfComp", 1, 2000, 0,
                         foundation::TrocarQuebrasDeLinha(i.xInfComp, Owner().ConfigGeral().QuebradeLinha)));
  return no;
}

// ---- valores --------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarValores() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("valores");

  TNode prest = NovoElemento("vServPrest");
  Anexar(*prest, GerarCampo(tcDe2, "#1", "vReceb", 1, 15, 0, v.ValorRecebido));
  Anexar(*prest, GerarCampo(tcDe2, "#1", "vServ", 1, 15, 1, v.ValorServicos));
  Anexar(*no, std::move(prest));

  if (v.DescontoIncondicionado > 0 || v.DescontoCondicionado > 0) {
    TNode desc = NovoElemento("vDescCondIncond");
    Anexar(*desc, GerarCampo(tcDe2, "#1", "vDescIncond", 1, 15, 0, v.DescontoIncondicionado));
    Anexar(*desc, GerarCampo(tcDe2, "#1", "vDescCond", 1, 15, 0, v.DescontoCondicionado));
    Anexar(*no, std::move(desc));
  }

  if (v.AliquotaDeducoes > 0) {
    TNode ded = NovoElemento("vDedRed");
    Anexar(*ded, GerarCampo(tcDe2, "#1", "pDR", 1, 5, 1, v.AliquotaDeducoes));
    Anexar(*no, std::move(ded));
  } else if (v.ValorDeducoes > 0) {
    TNode ded = NovoElemento("vDedRed");
    Anexar(*ded, GerarCampo(tcDe2, "#1", "vDR", 1, 15, 1, v.ValorDeducoes));
    Anexar(*no, std::move(ded));
  } else if (v.DocDeducao.Count() > 0) {
    TNode ded = NovoElemento("vDedRed");
    Anexar(*ded, GravarDocumentosDeducao());
    Anexar(*no, std::move(ded));
  }

  TNode trib = NovoElemento("trib");
  Anexar(*trib, GravarTribMun());
  if (NFSe->OptanteSN != TOptanteSN::osnOptanteMEI) Anexar(*trib, GravarTribFed());
  Anexar(*trib, GravarTotTrib());
  Anexar(*no, std::move(trib));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarDocumentosDeducao() {
  const TDocDeducaoCollection& docs = NFSe->Servico.Valores.DocDeducao;
  if (docs.Count() >= 1001) RegistrarAlerta("#1", "docDedRed", "", std::string(kMaximoOcorrencias) + "1000");
  TNode no = NovoElemento("documentos");
  for (int k = 0; k < docs.Count(); ++k) {
    const TDocDeducaoCollectionItem& d = *docs.Items(k);
    TNode doc = NovoElemento("docDedRed");
    if (!d.chNFSe.empty()) {
      Anexar(*doc, GerarCampo(tcStr, "#1", "chNFSe", 50, 50, 1, d.chNFSe));
    } else if (!d.chNFe.empty()) {
      Anexar(*doc, GerarCampo(tcStr, "#1", "chNFe", 44, 44, 1, d.chNFe));
    } else if (!d.NFSeMun.cMunNFSeMun.empty()) {
      TNode mun = NovoElemento("NFSeMun");
      Anexar(*mun, GerarCampo(tcStr, "#1", "cMunNFSeMun", 7, 7, 1, d.NFSeMun.cMunNFSeMun));
      Anexar(*mun, GerarCampo(tcStr, "#1", "nNFSeMun", 15, 15, 1, d.NFSeMun.nNFSeMun));
      Anexar(*mun, GerarCampo(tcStr, "#1", "cVerifNFSeMun", 1, 9, 1, d.NFSeMun.cVerifNFSeMun));
      Anexar(*doc, std::move(mun));
    } else if (!d.NFNFS.nNFS.empty()) {
      TNode nfs = NovoElemento("NFNFS");
      Anexar(*nfs, GerarCampo(tcStr, "#1", "nNFS", 7, 7, 1, d.NFNFS.nNFS));
      Anexar(*nfs, GerarCampo(tcStr, "#1", "modNFS", 15, 15, 1, d.NFNFS.modNFS));
      Anexar(*nfs, GerarCampo(tcStr, "#1", "serieNFS", 1, 15, 1, d.NFNFS.serieNFS));
      Anexar(*doc, std::move(nfs));
    } else if (!d.nDocFisc.empty()) {
      Anexar(*doc, GerarCampo(tcStr, "#1", "nDocFisc", 1, 255, 1, d.nDocFisc));
    } else {
      Anexar(*doc, GerarCampo(tcStr, "#1", "nDoc", 1, 255, 0, d.nDoc));
    }
    Anexar(*doc, GerarCampo(tcStr, "#1", "tpDedRed", 1, 2, 1, Owner().tpDedRedToStr(d.tpDedRed)));
    Anexar(*doc, GerarCampo(tcStr, "#1", "xDescOutDed", 1, 150, 0, d.xDescOutDed));
    Anexar(*doc, GerarCampo(tcDat, "#1", "dtEmiDoc", 10, 10, 1, rtl::VarFromDateTime(d.dtEmiDoc)));
    Anexar(*doc, GerarCampo(tcDe2, "#1", "vDedutivelRedutivel", 1, 15, 1, d.vDedutivelRedutivel));
    Anexar(*doc, GerarCampo(tcDe2, "#1", "vDeducaoReducao", 1, 15, 1, d.vDeducaoReducao));
    Anexar(*doc, GravarFornec(k));
    Anexar(*no, std::move(doc));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarFornec(int Indice) {
  const TInfoPessoa& f = NFSe->Servico.Valores.DocDeducao.Items(Indice)->fornec;
  if (f.RazaoSocial.empty()) return nullptr;
  return GravarParte("fornec", f.Identificacao, f.RazaoSocial, f.Endereco, f.Contato);
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarTribMun() {
  const TtribMun& t = NFSe->Servico.Valores.tribMun;
  TNode no = NovoElemento("tribMun");
  Anexar(*no, GerarCampo(tcStr, "#1", "tribISSQN", 1, 1, 1, tribISSQNParaStr(t.tribISSQN)));
  if (t.cPaisResult > 0) {
    Anexar(*no, GerarCampo(tcStr, "#1", "cPaisResult", 2, 2, 0, CodigoBacenParaSiglaPais(t.cPaisResult)));
  }
  auto imunidade = [&] {
    if (t.tribISSQN == TtribISSQN::tiImunidade) {
      Anexar(*no, GerarCampo(tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeParaStr(t.tpImunidade)));
    }
  };
  auto retencao = [&] { Anexar(*no, GerarCampo(tcStr, "#1", "tpRetISSQN", 2, 2, 1, tpRetISSQNParaStr(t.tpRetISSQN))); };
  const int16_t ocorrenciaAliquota = OcorrenciaAliquotaTribMun ? OcorrenciaAliquotaTribMun(*this) : 0;
  auto aliquota = [&] { Anexar(*no, GerarCampo(tcDe2, "#1", "pAliq", 1, 3, ocorrenciaAliquota, t.pAliq)); };
  if (VersaoNFSe == TVersaoNFSe::ve100) {
    // The first layout orders the group otherwise: benefit, suspension, immunity, rate and then
    // the withholding; the 1.01 order is refused by its schema.
    Anexar(*no, GravarBM());
    Anexar(*no, GravarExigSusp());
    imunidade();
    aliquota();
    retencao();
  } else {
    imunidade();
    Anexar(*no, GravarExigSusp());
    Anexar(*no, GravarBM());
    retencao();
    aliquota();
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarExigSusp() {
  const TtribMun& t = NFSe->Servico.Valores.tribMun;
  if (t.nProcesso.empty()) return nullptr;
  TNode no = NovoElemento("exigSusp");
  Anexar(*no, GerarCampo(tcStr, "#1", "tpSusp", 1, 1, 1, tpSuspParaStr(t.tpSusp)));
  Anexar(*no, GerarCampo(tcStr, "#1", "nProcesso", 30, 30, 1, t.nProcesso));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarBM() {
  const TtribMun& t = NFSe->Servico.Valores.tribMun;
  if (t.nBM.empty()) return nullptr;
  TNode no = NovoElemento("BM");
  Anexar(*no, GerarCampo(tcStr, "#1", "nBM", 14, 14, 1, t.nBM));
  if (t.vRedBCBM > 0) {
    Anexar(*no, GerarCampo(tcDe2, "#1", "vRedBCBM", 1, 15, 1, t.vRedBCBM));
  } else {
    Anexar(*no, GerarCampo(tcDe2, "#1", "pRedBCBM", 1, 5, 0, t.pRedBCBM));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarTribFed() {
  const TtribFed& t = NFSe->Servico.Valores.tribFed;
  if (t.vRetCP <= 0 && t.vRetIRRF <= 0 && t.vRetCSLL <= 0 && t.CST == TCST::cstVazio) return nullptr;
  TNode no = NovoElemento("tribFed");
  if (t.CST != TCST::cstVazio) {
    TNode pis = NovoElemento("piscofins");
    Anexar(*pis, GerarCampo(tcStr, "#1", "CST", 2, 2, 1, CSTParaStr(t.CST)));
    if (t.CST != TCST::cst00 && t.CST != TCST::cst08 && t.CST != TCST::cst09) {
      Anexar(*pis, GerarCampo(tcDe2, "#1", "vBCPisCofins", 1, 15, 1, t.vBCPisCofins));
      Anexar(*pis, GerarCampo(tcDe2, "#1", "pAliqPis", 1, 5, 1, t.pAliqPis));
      Anexar(*pis, GerarCampo(tcDe2, "#1", "pAliqCofins", 1, 5, 1, t.pAliqCofins));
      Anexar(*pis, GerarCampo(tcDe2, "#1", "vPis", 1, 15, 1, t.vPis));
      Anexar(*pis, GerarCampo(tcDe2, "#1", "vCofins", 1, 15, 1, t.vCofins));
      Anexar(*pis, GerarCampo(tcStr, "#1", "tpRetPisCofins", 1, 1, 1, tpRetPisCofinsParaStr(t.tpRetPisCofins)));
    }
    Anexar(*no, std::move(pis));
  }
  Anexar(*no, GerarCampo(tcDe2, "#1", "vRetCP", 1, 15, 0, t.vRetCP));
  Anexar(*no, GerarCampo(tcDe2, "#1", "vRetIRRF", 1, 15, 0, t.vRetIRRF));
  Anexar(*no, GerarCampo(tcDe2, "#1", "vRetCSLL", 1, 15, t.vRetCSLL > 0 ? 1 : 0, t.vRetCSLL));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarTotTrib() {
  const TtotTrib& t = NFSe->Servico.Valores.totTrib;
  TNode no = NovoElemento("totTrib");
  auto totais = [&] {
    if (t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0) {
      TNode p = NovoElemento("pTotTrib");
      Anexar(*p, GerarCampo(tcDe2, "#1", "pTotTribFed", 1, 5, 1, t.pTotTribFed));
      Anexar(*p, GerarCampo(tcDe2, "#1", "pTotTribEst", 1, 5, 1, t.pTotTribEst));
      Anexar(*p, GerarCampo(tcDe2, "#1", "pTotTribMun", 1, 5, 1, t.pTotTribMun));
      Anexar(*no, std::move(p));
    } else {
      TNode v = NovoElemento("vTotTrib");
      Anexar(*v, GerarCampo(tcDe2, "#1", "vTotTribFed", 1, 15, 1, t.vTotTribFed));
      Anexar(*v, GerarCampo(tcDe2, "#1", "vTotTribEst", 1, 15, 1, t.vTotTribEst));
      Anexar(*v, GerarCampo(tcDe2, "#1", "vTotTribMun", 1, 15, 1, t.vTotTribMun));
      Anexar(*no, std::move(v));
    }
  };
  switch (NFSe->OptanteSN) {
    case TOptanteSN::osnOptanteMEI:
      if (t.indTotTrib == TindTotTrib::indSim) {
        totais();
      } else {
        Anexar(*no, GerarCampo(tcStr, "#1", "indTotTrib", 1, 1, 1, indTotTribParaStr(t.indTotTrib)));
      }
      break;
    case TOptanteSN::osnOptanteMEEPP:
      if (t.pTotTribSN > 0) {
        Anexar(*no, GerarCampo(tcDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN));
      } else {
        totais();
      }
      break;
    default: totais();
  }
  return no;
}

// ---- The NFS-e ------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarNFSe() {
  FpVersao = VersaoNFSeParaStr(VersaoNFSe);
  TNode no = NovoElemento("NFSe", Owner().ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao);
  no->SetAttribute("versao", FpVersao);
  Anexar(*no, GravarInfNFSe());
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarInfNFSe() {
  TinfNFSe& inf = NFSe->infNFSe;
  TNode no = NovoElemento("infNFSe");
  if (const std::string& id = Owner().ConfigGeral().Identificador; !id.empty()) {
    no->SetAttribute(id, IDNFSeVazio ? std::string() : "NFS" + ComporChaveNFSe());
  }

  std::string uf, nomeEmissao, nomePrestacao;
  const std::string municipioEmissao = MunicipioDeEmissao();
  int64_t codigo = 0;
  LerMunicipioIbge(rtl::TryStrToInt64(rtl::Trim(municipioEmissao), codigo) ? static_cast<int>(codigo) : 0, uf,
                   nomeEmissao);
  codigo = 0;
  LerMunicipioIbge(rtl::TryStrToInt64(rtl::Trim(NFSe->Servico.CodigoMunicipio), codigo) ? static_cast<int>(codigo) : 0,
                   uf, nomePrestacao);

  // The municipality where the tax is due and its name.
  int incidencia = 0;
  std::string nomeIncidencia;
  if (inf.cLocIncid > 0) {
    incidencia = inf.cLocIncid;
    nomeIncidencia = inf.xLocIncid;
  } else if (inf.IBSCBS.cLocalidadeIncid > 0) {
    incidencia = inf.IBSCBS.cLocalidadeIncid;
    nomeIncidencia = inf.IBSCBS.xLocalidadeIncid;
  } else if (NFSe->Servico.MunicipioIncidencia > 0) {
    incidencia = NFSe->Servico.MunicipioIncidencia;
  } else {
    codigo = 0;
    if (rtl::TryStrToInt64(rtl::Trim(NFSe->Prestador.Endereco.CodigoMunicipio), codigo)) {
      incidencia = static_cast<int>(codigo);
    }
  }
  if (nomeIncidencia.empty()) LerMunicipioIbge(incidencia, uf, nomeIncidencia);

  const std::string numero = NrOcorrnNFSe == -1 ? std::string("0") : NFSe->IdentificacaoRps.Numero;
  const std::string nDFSe = inf.nDFSe.empty() ? NFSe->IdentificacaoRps.Numero : inf.nDFSe;
  const TDateTime processamento = inf.dhProc > 0 ? inf.dhProc : NFSe->DataEmissaoRps;
  const std::string fusoProcessamento = inf.dhProc > 0 ? inf.dhProcFuso : NFSe->DataEmissaoRpsFuso;

  Anexar(*no, GerarCampo(tcStr, "#1", "xLocEmi", 1, 150, 1, nomeEmissao));
  Anexar(*no, GerarCampo(tcStr, "#1", "xLocPrestacao", 1, 150, 1, nomePrestacao));
  Anexar(*no, GerarCampo(tcStr, "#1", "nNFSe", 1, 13, 1, numero));
  Anexar(*no, GerarCampo(tcStr, "#1", "cLocIncid", 7, 7, 0, incidencia > 0 ? std::to_string(incidencia) : std::string()));
  Anexar(*no, GerarCampo(tcStr, "#1", "xLocIncid", 1, 150, 0, nomeIncidencia));
  // The national code has six digits (the service list's item, sub-item and detail); the built-in
  // service table is keyed by the list's four-digit item: a table keyed by the whole code answers
  // first, else the item's description.
  const std::string codigoNacional = foundation::FiltrarDigitos(NFSe->Servico.ItemListaServico);
  std::string xTribNac = BuscarDescricaoServico(codigoNacional);
  if (xTribNac.empty() && codigoNacional.size() == 6) xTribNac = BuscarDescricaoServico(codigoNacional.substr(0, 4));
  Anexar(*no, GerarCampo(tcStr, "#1", "xTribNac", 1, 600, 1, xTribNac));
  Anexar(*no, GerarCampo(tcStr, "#1", "xNBS", 1, 600, 0, inf.xNBS));
  Anexar(*no, GerarCampo(tcStr, "#1", "verAplic", 1, 20, 1, NFSe->verAplic));
  // The environment that generated the note: a municipality's ("1") unless the note says the
  // national system's.
  Anexar(*no, GerarCampo(tcStr, "#1", "ambGer", 1, 1, 1, ambGerParaStr(inf.ambGer)));
  Anexar(*no, GerarCampo(tcStr, "#1", "tpEmis", 1, 1, 1, "2"));
  // The first layout requires the emission process; without it its schema refuses the NFS-e.
  if (VersaoNFSe == TVersaoNFSe::ve100) {
    Anexar(*no, GerarCampo(tcStr, "#1", "procEmi", 1, 1, 1, procEmiParaStr(inf.procEmi)));
  }
  Anexar(*no, GerarCampo(tcInt, "#1", "cStat", 1, 3, 1, 100));
  Anexar(*no, GerarCampo(tcStr, "#1", "dhProc", 25, 25, 1, DataHoraComFuso(processamento, fusoProcessamento)));
  Anexar(*no, GerarCampo(tcStr, "#1", "nDFSe", 1, 9, 1, nDFSe));
  Anexar(*no, GravarEmit());
  // The 1.01 layout keeps the other information between the issuer and the values: written
  // after "valores" the national schema refuses the document.
  if (VersaoNFSe == TVersaoNFSe::ve101) {
    Anexar(*no, GerarCampo(tcStr, "#1", "xOutInf", 1, 2000, 0, NFSe->OutrasInformacoes));
  }
  Anexar(*no, GravarValoresNFSe());
  if (TemIBSCBS()) {
    if (inf.IBSCBS.cLocalidadeIncid == 0) {
      inf.IBSCBS.cLocalidadeIncid = incidencia;
      inf.IBSCBS.xLocalidadeIncid = nomeIncidencia;
    }
    Anexar(*no, GravarIBSCBSNfse());
  }
  Anexar(*no, GravarDPS());
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarEmit() {
  const TIdentificacao* id = &NFSe->Prestador.IdentificacaoPrestador;
  const std::string* nome = &NFSe->Prestador.RazaoSocial;
  std::string fantasia = NFSe->Prestador.NomeFantasia;
  const TEndereco* end = &NFSe->Prestador.Endereco;
  const TContato* contato = &NFSe->Prestador.Contato;
  if (NFSe->tpEmit == TtpEmit::teTomador) {
    id = &NFSe->Tomador.IdentificacaoTomador;
    nome = &NFSe->Tomador.RazaoSocial;
    fantasia = NFSe->Tomador.NomeFantasia;
    end = &NFSe->Tomador.Endereco;
    contato = &NFSe->Tomador.Contato;
  } else if (NFSe->tpEmit == TtpEmit::teIntermediario) {
    id = &NFSe->Intermediario.Identificacao;
    nome = &NFSe->Intermediario.RazaoSocial;
    fantasia.clear();
    end = &NFSe->Intermediario.Endereco;
    contato = &NFSe->Intermediario.Contato;
  }

  TNode no = NovoElemento("emit");
  GravarIdentificacao(*no, *id);
  Anexar(*no, GerarCampo(tcStr, "#1", "CAEPF", 1, 14, 0, id->CAEPF));
  Anexar(*no, GerarCampo(tcStr, "#1", "IM", 1, 15, 0, id->InscricaoMunicipal));
  Anexar(*no, GerarCampo(tcStr, "#1", "xNome", 1, 300, 0, *nome));
  Anexar(*no, GerarCampo(tcStr, "#1", "xFant", 1, 150, 0, fantasia));
  TNode ender = NovoElemento("enderNac");
  Anexar(*ender, GerarCampo(tcStr, "#1", "xLgr", 1, 255, 1, end->Endereco));
  Anexar(*ender, GerarCampo(tcStr, "#1", "nro", 1, 60, 1, end->Numero));
  Anexar(*ender, GerarCampo(tcStr, "#1", "xCpl", 1, 156, 0, end->Complemento));
  Anexar(*ender, GerarCampo(tcStr, "#1", "xBairro", 1, 60, 1, end->Bairro));
  Anexar(*ender, GerarCampo(tcStr, "#1", "cMun", 7, 7, 1, end->CodigoMunicipio));
  Anexar(*ender, GerarCampo(tcStr, "#1", "UF", 2, 2, 1, end->UF));
  Anexar(*ender, GerarCampo(tcStr, "#1", "CEP", 8, 8, 1, end->CEP));
  Anexar(*no, std::move(ender));
  Anexar(*no, GerarCampo(tcStr, "#1", "fone", 6, 20, 0, contato->Telefone));
  Anexar(*no, GerarCampo(tcStr, "#1", "email", 1, 80, 0, contato->Email));
  return no;
}

TNFSeWClass::TNode TNFSeW_PadraoNacional::GravarValoresNFSe() {
  const TValores& v = NFSe->Servico.Valores;
  const TtribMun& t = v.tribMun;
  const TValoresNfse& calc = NFSe->infNFSe.valores;
  TNode no = NovoElemento("valores");
  Anexar(*no, GerarCampo(tcDe2, "#1", "vCalcDR", 1, 15, 0, v.ValorDeducoes));
  if (t.tpBM != TtpBM::tbNenhum) {
    double calculado = 0;
    switch (t.tpBM) {
      case TtpBM::tbReducaoBCvalor: calculado = t.vRedBCBM; break;
      case TtpBM::tbReducaoBCperc:
      case TtpBM::tbAliquota: calculado = t.pRedBCBM; break;
      default: break;
    }
    Anexar(*no, GerarCampo(tcStr, "#1", "tpBM", 1, 1, 0, tpBMParaStr(t.tpBM)));
    Anexar(*no, GerarCampo(tcDe2, "#1", "vCalcBM", 1, 15, 0, calculado));
  }
  Anexar(*no, GerarCampo(tcDe2, "#1", "vBC", 1, 15, 0, v.BaseCalculo));
  Anexar(*no, GerarCampo(tcDe2, "#1", "pAliqAplic", 1, 3, 0, v.Aliquota));
  Anexar(*no, GerarCampo(tcDe2, "#1", "vISSQN", 1, 15, 0, v.ValorIss));
  Anexar(*no, GerarCampo(tcDe2, "#1", "vTotalRet", 1, 15, 0, calc.vTotalRet > 0 ? calc.vTotalRet : v.ValorIssRetido));
  Anexar(*no, GerarCampo(tcDe2, "#1", "vLiq", 1, 15, 1,
                         calc.ValorLiquidoNfse > 0 ? calc.ValorLiquidoNfse : v.ValorLiquidoNfse));
  if (VersaoNFSe == TVersaoNFSe::ve100) {
    Anexar(*no, GerarCampo(tcStr, "#1", "xOutInf", 1, 2000, 0, NFSe->OutrasInformacoes));
  }
  return no;
}

}  // namespace orvo::nfse

// nfse_legacy/mensagens/pnfs_nfse_g_consultas.cpp — the query bodies of every provider: batch
// situation, batch, NFS-e of an RPS, NFS-e by number, period, taker or intermediary, and address.
#include <string>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"

namespace orvo::nfse_legacy {

using enum dfe::TOrvoTipoCampo;

namespace {

rtl::Variant MsgConsData(rtl::TDateTime data) { return rtl::Variant::FromDateTime(data); }

// The providers whose NFS-e number goes in a range group.
constexpr TConjuntoProvedores kMsgConsFaixa{proWebISSv2, proPublica, proPVH,   ProTecnos,
                                            proSisPMJP,  proSystemPro, proRLZ};
// The providers whose NFS-e query asks for a page.
constexpr TConjuntoProvedores kMsgConsPagina{proWebISSv2, profintelISS, proDigifred, proFiorilli, proPVH,
                                             ProTecnos,   proSisPMJP,   proSystemPro, proPronimv2, proRLZ};

// Agili's code of an RPS type: "-2" RPS, "-4" conjugated note, "-5" receipt, empty for none.
std::string MsgConsTipoRpsAgili(const std::string& tipo) {
  bool ok = false;
  switch (TextoParaTipoRPSNFSe(ok, tipo)) {
    case trNFConjugada: return "-4";
    case trCupom: return "-5";
    case trNone: return "";
    default: return "-2";
  }
}

}  // namespace

// ---- Common blocks ---------------------------------------------------------------------

void TNFSeG::GerarDocumentoPrestador(bool com4R) {
  const bool grupo = VersaoNFSe != ve100 || Provedor == proISSNet || Provedor == proActcon ||
                     (com4R && Provedor == pro4R);
  GerarCNPJCPF(CNPJ(), grupo, false);
}

void TNFSeG::GerarBlocoPrestador(const TBlocoPrestador& bloco, const std::string& abertura) {
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo(abertura);
  Gerador.Prefixo = Prefixo4;
  GerarDocumentoPrestador(bloco.com4R);
  if (bloco.razaoTecnos && Provedor == ProTecnos) Gerador.wCampo(tcStr, "#3", "RazaoSocial", 1, 115, 1, RazaoSocial);
  const bool semIM = IM.empty() && (Provedor == proBetha || (bloco.semIMBethav2 && Provedor == proBethav2));
  if (!semIM) Gerador.wCampo(tcStr, bloco.idIM, "InscricaoMunicipal", 1, 15, 1, IM);
  if (bloco.token && Provedor == proAsten) GerarCampoSecreto("#4", "Token", 1, 30, ChaveAcessoPrefeitura);
  if (bloco.issDigital && Provedor == proISSDigital) {
    GerarCampoSecreto("#5", "Senha", 6, 10, SenhaWeb);
    GerarCampoSecreto("#6", "FraseSecreta", 6, 20, FraseSecreta);
  }
  if (bloco.keyAuth && Provedor == proAdm) GerarKeyAuth();
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("/Prestador");
}

void TNFSeG::GerarPrestadorEquiplano() {
  Gerador.Prefixo.clear();
  Gerador.wGrupo("prestador");
  Gerador.wCampo(tcStr, "#1", "nrInscricaoMunicipal", 1, 15, 1, IM);
  Gerador.wCampo(tcStr, "#1", "cnpj", 14, 14, 1, CNPJ());
  Gerador.wCampo(tcStr, "#1", "idEntidade", 1, 3, 1, CodigoEntidadeEquiplano());
  Gerador.wGrupo("/prestador");
}

void TNFSeG::GerarConsultaCONAM(std::string_view raiz) {
  Gerador.Prefixo.clear();
  Gerador.wGrupo(std::string(raiz) + " xmlns=\"NFe\"");
  // The protocol, user and password go in as ready-made text, escaped.
  GerarElementoPronto("Protocolo", Protocolo);
  Gerador.wGrupo("Login");
  GerarElementoPronto("CodigoUsuario", UserWeb);
  GerarElementoPronto("CodigoContribuinte", SenhaWeb);
  Gerador.wGrupo("/Login");
  Gerador.wGrupo("/" + std::string(raiz));
}

void TNFSeG::GerarConsultaAssessorPublico() {
  Gerador.wGrupo("Nfse.Execute xmlns=\"nfse\"");
  Gerador.wCampo(tcStr, "", "Operacao", 1, 1, 1, "3");
  GerarCampoSecreto("", "Usuario", 1, 1, UserWeb);
  GerarCampoSecreto("", "Senha", 1, 1, SenhaWeb);
  Gerador.wCampo(tcStr, "", "Webxml", 1, 1, 1,
                 "<NFSE><IDENTIFICACAO><INSCRICAO>" + foundation::TraduzirEntidadesXml(IM) + "</INSCRICAO><LOTE>" +
                     foundation::TraduzirEntidadesXml(NumeroLote) + "</LOTE></IDENTIFICACAO></NFSE>");
  Gerador.wGrupo("/Nfse.Execute");
}

// Equiplano's queries name the batch by one of the two (its schema's choice): by the protocol the
// city gave it where the caller has one, so the answer is about the batch of that protocol, else by
// the batch's number.
void TNFSeG::GerarLoteOuProtocoloEquiplano() {
  if (!rtl::Trim(Protocolo).empty())
    Gerador.wCampo(tcStr, "#1", "nrProtocolo", 1, 14, 1, rtl::Trim(Protocolo));
  else
    Gerador.wCampo(tcStr, "#1", "nrLoteRps", 1, 14, 1, NumeroLote);
}

// ---- Batch situation -------------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgConsSitLote() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  switch (Provedor) {
    case proIssDSF: case proSiat: break;
    case proEquiplano:
      GerarPrestadorEquiplano();
      GerarLoteOuProtocoloEquiplano();
      break;
    case proPublica:
      GerarBlocoPrestador({}, "Prestador" + (Identificador.empty() ? std::string()
                                                                    : " " + Identificador + "=\"Ass_" + CNPJ() + IM + "\""));
      Gerador.wCampo(tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, "", true, aNameSpace);
      break;
    case proEL:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "numeroProtocolo", 1, 50, 1, Protocolo);
      break;
    case proInfisc: case proInfiscv11:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#1", "cLote", 1, 15, 1, Protocolo);
      break;
    case proNFSeBrasil: Gerador.wTexto(Protocolo); break;
    case proCONAM: GerarConsultaCONAM("Sdt_consultaprotocoloin"); break;
    case proSP: case proNotaBlu:
      GerarCabecalhoSP();
      Gerador.wCampo(tcStr, "#3", "NumeroLote", 1, 14, 1, NumeroLoteDaCidadeSP());
      Gerador.wCampo(tcStr, "#4", "InscricaoPrestador", 1, 15, 1, IM);
      Gerador.wGrupo("/Cabecalho");
      break;
    case proAssessorPublico: GerarConsultaAssessorPublico(); break;
    default:
      GerarBlocoPrestador({}, "Prestador" + aNameSpace);
      Gerador.Prefixo = Prefixo3;
      Gerador.wCampo(tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, "", true, aNameSpace);
      break;
  }
  return Concluir(mensagens::kSemConsSitLote);
}

// ---- Batch -----------------------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgConsLote() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  switch (Provedor) {
    case proIssDSF: case proCTA: case proSiat:
      GerarCabecalhoISSDSF();
      Gerador.wCampo(tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
      // DSF numbers the batch itself and answers its number as the batch's protocol: the query
      // names that one (CTA always), the caller's number only without a protocol.
      Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 14, 1,
                     Provedor == proCTA || !Protocolo.empty() ? Protocolo : NumeroLote);
      Gerador.wGrupo("/Cabecalho");
      break;
    case proEquiplano:
      GerarPrestadorEquiplano();
      GerarLoteOuProtocoloEquiplano();
      break;
    case proAgili: case proAgiliv2:
      Gerador.wGrupo("IdentificacaoPrestador");
      GerarCampoSecreto("", "ChaveDigital", 1, 32, ChaveAcessoPrefeitura);
      GerarCNPJCPF(CNPJ(), true, false);
      Gerador.wCampo(tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
      Gerador.wGrupo("/IdentificacaoPrestador");
      Gerador.wCampo(tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, "", true, aNameSpace);
      if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "", "Versao", 4, 4, 1, "1.00");
      break;
    case proEL:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "numeroProtocolo", 1, 50, 1, Protocolo);
      break;
    // Infisc's batch is known by the issuer and the number the city gave it (its cLote, the send's
    // protocol), as in the situation query: a query without them would ask for no batch at all.
    case proInfisc: case proInfiscv11:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#1", "cLote", 1, 15, 1, Protocolo);
      break;
    case proNFSeBrasil: Gerador.wTexto(Protocolo); break;
    case proCONAM: GerarConsultaCONAM("Sdt_consultanotasprotocoloin"); break;
    case proSP: case proNotaBlu:
      GerarCabecalhoSP();
      Gerador.wCampo(tcStr, "#3", "NumeroLote", 1, 14, 1, NumeroLoteDaCidadeSP());
      Gerador.wGrupo("/Cabecalho");
      break;
    case proSMARAPD:
      Gerador.wTexto("<recibo><codrecibo>" + foundation::TraduzirEntidadesXml(Protocolo) + "</codrecibo></recibo>");
      break;
    case proIPM:
      Gerador.wGrupo("nfse");
      Gerador.wGrupo("pesquisa");
      Gerador.wCampo(tcStr, "", "codigo_autenticidade", 1, 16, 0, Protocolo);
      Gerador.wCampo(tcStr, "", "numero", 0, 9, 1, "");
      Gerador.wCampo(tcStr, "", "serie", 0, 1, 1, "");
      Gerador.wCampo(tcStr, "", "cadastro", 0, 9, 1, "");
      Gerador.wGrupo("/pesquisa");
      Gerador.wGrupo("/nfse");
      break;
    case proAssessorPublico: GerarConsultaAssessorPublico(); break;
    case proElotech:
      // Elotech asks for the batch by its number, the requester named as in its batch.
      GerarIdentificacaoRequerenteElotech();
      Gerador.Prefixo = Prefixo3;
      Gerador.wCampo(tcStr, "#4", "NumeroLote", 1, 15, 1, NumeroLote);
      break;
    case proGeisWeb:
      Gerador.wCampo(tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
      Gerador.wGrupo("Consulta");
      Gerador.wCampo(tcStr, "#1", "CnpjCpfPrestador", 1, 15, 1, CNPJ());
      Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
      Gerador.wGrupo("/Consulta");
      break;
    default: {
      if (Provedor == proSigep) GerarCredenciaisSigep();
      TBlocoPrestador bloco;
      bloco.idIM = "#4";
      bloco.razaoTecnos = true;
      bloco.issDigital = true;
      bloco.keyAuth = true;
      GerarBlocoPrestador(bloco, "Prestador" + aNameSpace);
      Gerador.wCampo(tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, "", true, aNameSpace);
      break;
    }
  }
  return Concluir(mensagens::kSemConsLote);
}

// ---- NFS-e of an RPS -------------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgConsNFSeRPS() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  switch (Provedor) {
    case proIssDSF: case proCTA: case proSiat:
      GerarCabecalhoISSDSF();
      Gerador.wCampo(tcStr, "#1", "transacao", 1, 14, 1, Transacao ? "true" : "false");
      Gerador.wCampo(tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
      Gerador.wGrupo("/Cabecalho");
      Gerador.wTexto("<Lote" + aIdentificador + ">" + Notas + "</Lote>");
      break;
    case proEquiplano:
      Gerador.Prefixo.clear();
      Gerador.wGrupo("rps");
      Gerador.wCampo(tcStr, "#1", "nrRps", 1, 15, 1, NumeroRps);
      Gerador.wCampo(tcStr, "#1", "nrEmissorRps", 1, 1, 1, "1");
      Gerador.wGrupo("/rps");
      GerarPrestadorEquiplano();
      break;
    case proAgili: case proAgiliv2:
      if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "#1", "UnidadeGestora", 14, 14, 1, CNPJPrefeitura());
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("IdentificacaoRps" + aNameSpace);
      Gerador.Prefixo = Prefixo4;
      Gerador.wCampo(tcStr, "#1", "Numero", 1, 15, 1, NumeroRps);
      Gerador.wCampo(tcStr, "#2", "Serie", 1, 5, 1, SerieRps);
      Gerador.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, MsgConsTipoRpsAgili(TipoRps));
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("/IdentificacaoRps");
      Gerador.wGrupo("IdentificacaoPrestador");
      GerarCampoSecreto("", "ChaveDigital", 1, 32, ChaveAcessoPrefeitura);
      Gerador.Prefixo = Prefixo4;
      GerarCNPJCPF(CNPJ(), true, false);
      Gerador.wCampo(tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("/IdentificacaoPrestador");
      if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "#5", "Versao", 4, 4, 1, "1.00");
      break;
    case proEL:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "identificacaoRps", 1, 15, 1, NumeroRps);
      break;
    case proInfisc: case proInfiscv11: case proNFSeBrasil: break;
    case proGoverna: {
      const bool novo = CodMunicipio == 3104007;
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("ConsultaRps");
      Gerador.Prefixo = Prefixo3;
      Gerador.wCampo(tcStr, "", "CodCadBic", 1, 10, 1, IM);
      Gerador.wCampo(tcStr, "", "VrsArq", 1, novo ? 1 : 10, 1, novo ? "4" : "1");
      GerarCampoSecreto("", "ChvAcs", 1, 30, ChaveAcessoPrefeitura);
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("InfConsultaRPS");
      Gerador.Prefixo = Prefixo3;
      Gerador.wCampo(tcStr, "", "NumRPS", 1, 10, 1, NumeroRps);
      Gerador.wCampo(tcStr, "", "CodVer", 1, 10, 1, CodVerificacaoRPS);
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("/InfConsultaRPS");
      Gerador.wGrupo("/ConsultaRps");
      break;
    }
    case proSP: case proNotaBlu:
      GerarCabecalhoSP();
      Gerador.wGrupo("/Cabecalho");
      Gerador.wGrupo("Detalhe xmlns=\"\"");
      Gerador.wGrupo("ChaveRPS");
      Gerador.wCampo(tcStr, "", "InscricaoPrestador", 1, 11, 1, IM);
      Gerador.wCampo(tcStr, "", "SerieRPS", 1, 2, 1, SerieRps);
      Gerador.wCampo(tcStr, "", "NumeroRPS", 1, 12, 1, NumeroRps);
      Gerador.wGrupo("/ChaveRPS");
      Gerador.wGrupo("/Detalhe");
      break;
    case proIPM:
      Gerador.wGrupo("consulta_rps");
      Gerador.wCampo(tcStr, "", "cidade", 1, 4, 1, std::to_string(CodMunicipioTOM));
      Gerador.wCampo(tcStr, "", "serie_rps", 1, 2, 1, SerieRps);
      Gerador.wCampo(tcStr, "", "numero_rps", 1, 9, 1, NumeroRps);
      Gerador.wGrupo("/consulta_rps");
      break;
    case proGiap:
      Gerador.wGrupo("consulta");
      Gerador.wCampo(tcStr, "", "inscricaoMunicipal", 1, 11, 1, IM);
      Gerador.wCampo(tcStr, "", "codigoVerificacao", 1, 2, 1, CodVerificacaoRPS);
      Gerador.wGrupo("/consulta");
      break;
    case proSigIss: Gerador.wTexto(Notas); break;
    default: {
      if (Provedor == proSigep) GerarCredenciaisSigep();
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("IdentificacaoRps" + aNameSpace);
      Gerador.Prefixo = Prefixo4;
      Gerador.wCampo(tcStr, "#1", "Numero", 1, 15, 1, NumeroRps);
      if (Provedor != proMegaSoft) {
        Gerador.wCampo(tcStr, "#2", "Serie", 1, 5, 1, SerieRps);
        Gerador.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRps);
      }
      Gerador.Prefixo = Prefixo3;
      Gerador.wGrupo("/IdentificacaoRps");
      TBlocoPrestador bloco;
      bloco.idIM = "#4";
      bloco.com4R = true;
      bloco.semIMBethav2 = true;
      bloco.razaoTecnos = true;
      bloco.token = true;
      bloco.issDigital = true;
      bloco.keyAuth = true;
      GerarBlocoPrestador(bloco, "Prestador" + aNameSpace);
      break;
    }
  }
  return Concluir(mensagens::kSemConsNFSeRPS);
}

// ---- NFS-e -------------------------------------------------------------------------------

void TNFSeG::GerarPeriodoNFSe() {
  Gerador.wGrupo("PeriodoEmissao" + aNameSpace);
  Gerador.wCampo(tcDat, "#5", "DataInicial", 10, 10, 1, MsgConsData(DataInicial));
  Gerador.wCampo(tcDat, "#6", "DataFinal", 10, 10, 1, MsgConsData(DataFinal));
  Gerador.wGrupo("/PeriodoEmissao");
}

std::string TNFSeG::Gera_DadosMsgConsNFSe() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  switch (Provedor) {
    case proIssDSF: case proCTA: case proSiat:
      GerarCabecalhoISSDSF();
      Gerador.wCampo(tcStr, "#1", "InscricaoMunicipalPrestador", 1, 15, 1, IM);
      Gerador.wCampo(tcDat, "#1", "dtInicio", 10, 10, 1, MsgConsData(DataInicial));
      Gerador.wCampo(tcDat, "#1", "dtFim", 10, 10, 1, MsgConsData(DataFinal));
      if (Provedor != proCTA) Gerador.wCampo(tcStr, "#1", "NotaInicial", 1, 15, 0, NumeroNFSe);
      if (Provedor == proSiat) Gerador.wCampo(tcStr, "#1", "NumeroLote", 1, 12, 1, NumeroLote);
      Gerador.wCampo(tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
      Gerador.wGrupo("/Cabecalho");
      break;
    case proEquiplano:
      GerarPrestadorEquiplano();
      if (!NumeroNFSe.empty()) {
        Gerador.wCampo(tcStr, "#1", "nrNfse", 1, 14, 1, NumeroNFSe);
      } else {
        Gerador.wGrupo("periodoEmissao");
        Gerador.wCampo(tcDat, "#3", "dtInicial", 10, 10, 1, MsgConsData(DataInicial));
        Gerador.wCampo(tcDat, "#4", "dtFinal", 10, 10, 1, MsgConsData(DataFinal));
        Gerador.wGrupo("/periodoEmissao");
      }
      break;
    case proAgili: case proAgiliv2:
      Gerador.Prefixo.clear();
      if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "", "UnidadeGestora", 14, 14, 1, CNPJPrefeitura());
      Gerador.wGrupo("IdentificacaoPrestador");
      GerarCampoSecreto("", "ChaveDigital", 1, 32, ChaveAcessoPrefeitura);
      GerarCNPJCPF(CNPJ(), true, false);
      Gerador.wCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, IM);
      Gerador.wGrupo("/IdentificacaoPrestador");
      Gerador.wCampo(tcStr, "#1", "NumeroNfseInicial", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#1", "NumeroNfseFinal", 1, 15, 1, NumeroNFSe);
      if (VersaoNFSe == ve100) Gerador.wCampo(tcStr, "#1", "Versao", 4, 4, 1, "1.00");
      break;
    case proEL:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "numeroNfse", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcDat, "#3", "dataInicial", 10, 10, 1, MsgConsData(DataInicial));
      Gerador.wCampo(tcDat, "#4", "dataFinal", 10, 10, 1, MsgConsData(DataFinal));
      Gerador.wCampo(tcStr, "#5", "identificacaoTomador", 11, 14, 1, CNPJTomador());
      Gerador.wCampo(tcStr, "#6", "identificacaoItermediarioServico", 11, 14, 1, CNPJInter());
      break;
    case proInfisc: case proInfiscv11:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#1", "notaInicial", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#1", "notaFinal", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcDat, "#1", "emissaoInicial", 1, 15, 0, MsgConsData(DataInicial));
      Gerador.wCampo(tcDat, "#1", "emissaoFinal", 1, 15, 0, MsgConsData(DataFinal));
      Gerador.wCampo(tcStr, "#1", "serieNotaFiscal", 1, 15, 0, SerieNFSe);
      break;
    case proGoverna:
      // This provider's caller carries its registration, access key and verification code in the
      // taker's registration, the series and the intermediary's name.
      Gerador.Prefixo = Prefixo3;
      Gerador.wCampo(tcStr, "#1", "CodCadBic", 1, 15, 1, IMTomador);
      GerarCampoSecreto("#1", "ChvAcs", 1, 15, SerieNFSe);
      Gerador.wCampo(tcStr, "#1", "NumNot", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#1", "CodVer", 1, 15, 1, NomeInter);
      break;
    case proSP: case proNotaBlu:
      GerarCabecalhoSP();
      if (Provedor == proSP && DataInicial > 0 && DataFinal > 0) {
        // São Paulo's period form ("PedidoConsultaNFePeriodo"): the company whose NFS-e are
        // asked for, its registration, the period and the page, all in the header.
        Gerador.wGrupo("CPFCNPJ");
        Gerador.wCampoCNPJCPF("", "", CNPJ(), true, true);
        Gerador.wGrupo("/CPFCNPJ");
        Gerador.wCampo(tcStr, "", "Inscricao", 1, 8, 0, IM);
        Gerador.wCampo(tcDat, "", "dtInicio", 10, 10, 1, MsgConsData(DataInicial));
        Gerador.wCampo(tcDat, "", "dtFim", 10, 10, 1, MsgConsData(DataFinal));
        Gerador.wCampo(tcInt, "", "NumeroPagina", 1, 12, 1, Pagina);
        Gerador.wGrupo("/Cabecalho");
        break;
      }
      Gerador.wGrupo("/Cabecalho");
      Gerador.wGrupo("Detalhe xmlns=\"\"");
      Gerador.wGrupo("ChaveNFe");
      Gerador.wCampo(tcStr, "", "InscricaoPrestador", 1, 11, 1, IM);
      // The NFS-e key of the city's layout names the note's number "NumeroNFe".
      Gerador.wCampo(tcStr, "", "NumeroNFe", 1, 12, 1, NumeroNFSe);
      Gerador.wGrupo("/ChaveNFe");
      Gerador.wGrupo("/Detalhe");
      break;
    case proSigIss:
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("ConsultarNotaPrestador");
      Gerador.wGrupo("DadosPrestador");
      Gerador.wCampo(tcStr, "#01", "ccm", 1, 15, 0, UserWeb);
      Gerador.wCampo(tcStr, "#02", "cnpj", 11, 14, 1, CNPJ());
      GerarCampoSecreto("#03", "senha", 1, 10, SenhaWeb);
      Gerador.wGrupo("/DadosPrestador");
      Gerador.wCampo(tcStr, "", "nota", 1, 10, 1, foundation::FiltrarDigitos(NumeroNFSe));
      Gerador.wGrupo("/ConsultarNotaPrestador");
      break;
    case proWebFisco: {
      const char* tipo = "xsi:type=\"xsd:string\"";
      GerarAcessoWebFisco(tipo);
      Gerador.wCampo(tcStr, "", "prf", 1, 18, 1, CNPJPrefeitura(), "", true, tipo);
      Gerador.wCampo(tcStr, "", "usr", 1, 18, 1, CNPJ(), "", true, tipo);
      Gerador.wCampo(tcStr, "", "ctr", 1, 8, 1, NumeroNFSe, "", true, tipo);
      Gerador.wCampo(tcStr, "", "tipo", 1, 8, 1, CodigoCanc, "", true, tipo);
      break;
    }
    case proGeisWeb:
      Gerador.wCampo(tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
      Gerador.wGrupo("Consulta");
      Gerador.wCampo(tcStr, "#1", "CnpjCpfPrestador", 1, 15, 1, CNPJ());
      Gerador.wCampo(tcStr, "#1", "NumeroNfse", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcDat, "#5", "DtInicial", 1, 10, 1, MsgConsData(DataInicial));
      Gerador.wCampo(tcDat, "#6", "DtFinal", 1, 10, 1, MsgConsData(DataFinal));
      Gerador.wCampo(tcStr, "#1", "NumeroInicial", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#1", "NumeroFinal", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcInt, "#4", "Pagina", 1, 6, 1, Pagina);
      Gerador.wGrupo("/Consulta");
      break;
    default: {
      if (Provedor == proSigep) GerarCredenciaisSigep();
      TBlocoPrestador bloco;
      bloco.idIM = "#4";
      bloco.issDigital = true;
      GerarBlocoPrestador(bloco, "Prestador" + aNameSpace);
      Gerador.Prefixo = Prefixo3;
      if (!NumeroNFSe.empty()) {
        if (kMsgConsFaixa.Contem(Provedor)) {
          Gerador.wGrupo("Faixa");
          Gerador.wCampo(tcStr, "#5", "NumeroNfseInicial", 1, 15, 1, NumeroNFSe);
          Gerador.wCampo(tcStr, "#6", "NumeroNfseFinal", 1, 15, 1, NumeroNFSe);
          Gerador.wGrupo("/Faixa");
        } else {
          Gerador.wCampo(tcStr, "#5", "NumeroNfse", 1, 15, 1, NumeroNFSe, "", true, aNameSpace);
        }
      }
      if (DataInicial > 0 && DataFinal > 0 && Provedor != proWebISSv2 && Provedor != proPVH) GerarPeriodoNFSe();
      if (!CNPJTomador().empty() || !IMTomador.empty()) {
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo("Tomador" + aNameSpace);
        Gerador.Prefixo = Prefixo4;
        GerarCNPJCPF(CNPJTomador(), true, false);
        // The registration is optional in every ABRASF layout: an empty one is left out (the
        // schemas refuse an empty element).
        Gerador.wCampo(tcStr, "#4", "InscricaoMunicipal", 1, 15, 0, IMTomador);
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo("/Tomador");
      }
      if (!NomeInter.empty() && !CNPJInter().empty()) {
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo("IntermediarioServico" + aNameSpace);
        Gerador.Prefixo = Prefixo4;
        Gerador.wCampo(tcStr, "#4", "RazaoSocial", 1, 115, 1, NomeInter);
        const bool grupo = VersaoNFSe != ve100 || Provedor == proISSNet || Provedor == proActcon;
        GerarCNPJCPF(CNPJInter(), grupo, false);
        Gerador.wCampo(tcStr, "#4", "InscricaoMunicipal", 1, 15, 0, IMInter);
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo("/IntermediarioServico");
      }
      if (kMsgConsPagina.Contem(Provedor)) Gerador.wCampo(tcInt, "#4", "Pagina", 1, 6, 1, Pagina);
      break;
    }
  }
  return Concluir(mensagens::kSemConsNFSe);
}

// ---- NFS-e address ---------------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgConsURLNFSe() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  TBlocoPrestador bloco;
  bloco.semIMBethav2 = true;
  GerarBlocoPrestador(bloco, "Prestador" + aNameSpace);
  Gerador.wCampo(tcStr, "#4", "Numero", 1, 15, 1, NumeroNFSe);
  Gerador.wCampo(tcStr, "#5", "CodigoTributacaoMunicipio", 1, 20, 0, CodigoTribMun);
  return Concluir(mensagens::kSemConsURLNFSe);
}

}  // namespace orvo::nfse_legacy

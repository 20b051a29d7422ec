// nfse/providers/tinus/cidade_tinus203_test_support.h — the NFS-e a Tinus city on its 2.03 layout
// returns for an RPS it issued: the national standard's NFS-e ("infNFSe" with the "DPS" inside)
// under the layout's "Nfse" element. The city reads the RPS as it came (an ABRASF 2.0x
// declaration), makes the DPS of it with the national layout's writer (the RPS's number, series
// and issuer; the place of issue the city's own municipality; the moment the city issued it as
// the DPS's issue time) and has the national environment's stand-in compose the NFS-e around that
// DPS: numbered as the city numbered the RPS, its key opening with the city's municipality, its
// processing time the moment of issue, signed. What it composed is kept in the city's records
// folder ("nfse-<number>.xml"), so a query after a restart returns the same document.
#pragma once
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/cidade_abrasf2_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

class NfseNacionalDaCidadeTinus203 {
 public:
  explicit NfseNacionalDaCidadeTinus203(std::string AMunicipio) : FMunicipio(std::move(AMunicipio)) {}

  // The "Nfse" element of the RPS the city issued as AEmitida, composed once and kept in
  // ARegistros.
  std::string Nfse(const NotasDaCidadeAbrasf2::Emitida& AEmitida, const std::filesystem::path& ARegistros) {
    std::lock_guard<std::mutex> trava(FTrava);
    const std::filesystem::path arquivo = ARegistros / ("nfse-" + AEmitida.numero + ".xml");
    if (std::filesystem::exists(arquivo)) return orvo::testing::ReadFileBytes(arquivo);
    Preparar();
    std::string nfse = FServico->NfseDoDps(Dps(AEmitida), AEmitida.numero, AEmitida.emissao + "-03:00");
    // The national document's root under the layout's name for it.
    while (!nfse.empty() && std::isspace(static_cast<unsigned char>(nfse.back()))) nfse.pop_back();
    if (!nfse.starts_with("<NFSe") || !nfse.ends_with("</NFSe>"))
      throw std::runtime_error("the national composer gave no NFSe document: " + nfse.substr(0, 200) + " ... " +
                               nfse.substr(nfse.size() > 100 ? nfse.size() - 100 : 0));
    nfse = "<Nfse" + nfse.substr(5, nfse.size() - 5 - 7) + "</Nfse>";
    GravarArquivoDaCidade(arquivo, nfse);
    return nfse;
  }

  // The DPS of an RPS the city issued: the declaration read as the layout writes it, the national
  // data the city adds (place of issue, issuer, the moment of issue), written as the national
  // layout writes a DPS.
  std::string Dps(const NotasDaCidadeAbrasf2::Emitida& AEmitida) {
    Preparar();
    TNFSe nota;
    TNFSeR_ABRASFv2 leitor(*FTinus.Provider());
    leitor.NFSe = &nota;
    leitor.IniParams = &FTinus.Configuracoes().Geral().PIniParams();
    leitor.Arquivo = std::string("<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">") + AEmitida.declaracao + "</Rps>";
    leitor.LerXml();

    nota.cLocEmi = FMunicipio;
    nota.tpEmit = TtpEmit::tePrestador;
    nota.verAplic = "Tinus_2.03";
    const std::string& m = AEmitida.emissao;  // "2026-12-14T10:31:00", Brasília time
    nota.DataEmissaoRps = rtl::EncodeDateTime(std::stoi(m.substr(0, 4)), std::stoi(m.substr(5, 2)),
                                              std::stoi(m.substr(8, 2)), std::stoi(m.substr(11, 2)),
                                              std::stoi(m.substr(14, 2)), std::stoi(m.substr(17, 2)), 0);
    nota.DataEmissaoRpsFuso = "-03:00";
    // The national tax code of the service-list item ("01.07" is 010701).
    std::string item;
    for (const char c : nota.Servico.ItemListaServico)
      if (std::isdigit(static_cast<unsigned char>(c))) item += c;
    if (item.size() == 3) item = "0" + item;
    if (item.size() == 4) item += "01";
    nota.Servico.ItemListaServico = item;
    if (nota.Servico.CodigoMunicipio.empty()) nota.Servico.CodigoMunicipio = FMunicipio;
    TValores& v = nota.Servico.Valores;
    v.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
    v.tribMun.tpRetISSQN = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? TtpRetISSQN::trRetidoPeloTomador
                                                                                : TtpRetISSQN::trNaoRetido;
    v.tribMun.pAliq = v.Aliquota;
    if (nota.OptanteSimplesNacional == TnfseSimNao::snSim) {
      nota.OptanteSN = TOptanteSN::osnOptanteMEEPP;
      nota.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
    } else {
      nota.OptanteSN = TOptanteSN::osnNaoOptante;
    }

    auto escritor = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*FModelo.Provider());
    escritor->NFSe = &nota;
    escritor->IniParams = &FModelo.Configuracoes().Geral().PIniParams();
    escritor->VersaoNFSe = TVersaoNFSe::ve101;
    escritor->CodMunEmit = std::stoi(FMunicipio);
    escritor->Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    // The texts as they came: accents kept, a line break written as Tinus writes it.
    const std::string quebra = FTinus.Provider()->ConfigGeral().QuebradeLinha;
    for (std::string* texto : {&nota.Servico.Discriminacao, &nota.OutrasInformacoes, &nota.InformacoesComplementares})
      *texto = foundation::SubstituirTextoRapido(*texto, "\r\n", quebra);
    escritor->Opcoes().RetirarAcentos = false;
    escritor->GerarXml();
    std::string dps = escritor->Document().Xml();
    if (dps.starts_with("<?xml")) dps.erase(0, dps.find("?>") + 2);
    // The RPS's series as it came: the national layout writes a series of digits, and one of
    // letters ("B") would come back as another RPS's ("0").
    const size_t serie = dps.find("<serie>"), fim = dps.find("</serie>");
    if (serie != std::string::npos && fim != std::string::npos && fim > serie)
      dps.replace(serie + 7, fim - serie - 7, foundation::TraduzirEntidadesXml(nota.IdentificacaoRps.Serie, false));
    return dps;
  }

 private:
  // The component whose Tinus provider reads the RPS, and the national stand-in that composes the
  // NFS-e, made the first time a note is composed.
  void Preparar() {
    if (FServico) return;
    RegistrarProvedoresNFSe();
    FTinus.SetProvedor(TnfseProvedor::proTinus, TVersaoNFSe::ve203);
    FServico = std::make_unique<TServicoNacionalDeTeste>(FModelo, FPasta.path() / "nacional");
    PrepararComponenteNacional(FModelo, FPasta.path(), *FServico);
  }

  std::string FMunicipio;
  std::mutex FTrava;
  orvo::testing::TempDir FPasta;
  TOrvoNFSeX FTinus;
  TOrvoNFSeX FModelo;
  std::unique_ptr<TServicoNacionalDeTeste> FServico;
};

}  // namespace orvo::nfse::teste

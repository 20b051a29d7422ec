// boleto/reports/boleto_impressao.cpp
#include "boleto/reports/boleto_impressao.h"

#include <sys/stat.h>

#include <filesystem>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/report/elements.h"

namespace orvo::boleto {

namespace {

// Restores the print settings a call changed, also when printing fails.
class SalvaConfiguracao {
 public:
  explicit SalvaConfiguracao(TOrvoBoletoFCClass& fc)
      : fc_(fc), filtro_(fc.Filtro), preview_(fc.MostrarPreview), setup_(fc.MostrarSetup), impressora_(fc.PrinterName) {}
  ~SalvaConfiguracao() {
    fc_.Filtro = filtro_;
    fc_.MostrarPreview = preview_;
    fc_.MostrarSetup = setup_;
    fc_.PrinterName = impressora_;
  }
  SalvaConfiguracao(const SalvaConfiguracao&) = delete;
  SalvaConfiguracao& operator=(const SalvaConfiguracao&) = delete;

 private:
  TOrvoBoletoFCClass& fc_;
  TOrvoBoletoFCFiltro filtro_;
  bool preview_, setup_;
  std::string impressora_;
};

// Sets IndiceImprimirIndividual for one call.
class IndiceDaChamada {
 public:
  IndiceDaChamada(TOrvoBoletoFCClass& fc, int indice) : fc_(fc), antes_(fc.IndiceImprimirIndividual) {
    fc.IndiceImprimirIndividual = indice;
  }
  ~IndiceDaChamada() { fc_.IndiceImprimirIndividual = antes_; }
  IndiceDaChamada(const IndiceDaChamada&) = delete;
  IndiceDaChamada& operator=(const IndiceDaChamada&) = delete;

 private:
  TOrvoBoletoFCClass& fc_;
  int antes_;
};

std::string ComExtensao(const std::string& nome, const std::string& extensao) {
  return std::filesystem::path(nome).replace_extension(extensao).string();
}

}  // namespace

std::string TOrvoBoletoFCClass::DirLogo() {
  if (fDirLogo.empty()) fDirLogo = foundation::PastaComBarra(foundation::PastaDoPrograma()) + "Logos";
  return fDirLogo;
}

void TOrvoBoletoFCClass::SetDirLogo(const std::string& AValue) {
  fDirLogo = foundation::PastaSemBarra(rtl::Trim(AValue));
}

std::string TOrvoBoletoFCClass::NomeArquivo() {
  if (fPathNomeArquivo.empty()) {
    const std::filesystem::path p(fNomeArquivo);
    std::string pasta = p.parent_path().string();
    if (pasta.empty()) pasta = foundation::PastaDoPrograma();
    std::string nome = p.filename().string();
    if (nome.empty()) nome = "boleto";
    fPathNomeArquivo = rtl::Trim(foundation::PastaComBarra(pasta) + nome);
  }
  return fPathNomeArquivo;
}

void TOrvoBoletoFCClass::SetNomeArquivo(const std::string& AValue) {
  fNomeArquivo = rtl::Trim(AValue);
  fPathNomeArquivo.clear();
}

TOrvoBoleto& TOrvoBoletoFCClass::Componente() {
  if (fOrvoBoleto == nullptr) throw EOrvoBoleto("Componente não está associado a OrvoBoleto");
  return *fOrvoBoleto;
}

std::string TOrvoBoletoFCClass::ArquivoLogo() {
  const std::string base = foundation::PastaComBarra(DirLogo()) + foundation::InteiroComZeros(Componente().Banco().Numero(), 3);
  if (std::filesystem::exists(base + ".png")) return base + ".png";
  return base + ".bmp";
}

void TOrvoBoletoFCClass::CarregaLogo(report::Image& PictureLogo, int NumeroBanco) {
  if (OnObterLogo) {
    OnObterLogo(PictureLogo, NumeroBanco);
    return;
  }
  const std::string arquivo = ArquivoLogo();
  // Whether it is there, when it was written and its size, in one look.
  struct stat dados {};
  if (::stat(arquivo.c_str(), &dados) != 0) return;
  const int64_t hora = static_cast<int64_t>(dados.st_mtim.tv_sec) * 1000000000 + dados.st_mtim.tv_nsec;
  const auto tamanho = static_cast<uintmax_t>(dados.st_size);
  if (!fLogo || arquivo != fLogoArquivo || hora != fLogoHora || tamanho != fLogoTamanho) {
    PictureLogo.LoadFromFile(arquivo);
    fLogo = PictureLogo.Picture;
    fLogoArquivo = arquivo;
    fLogoHora = hora;
    fLogoTamanho = tamanho;
    return;
  }
  PictureLogo.Picture = fLogo;
}

std::string TOrvoBoletoFCClass::TituloRelatorio() {
  TOrvoBoleto& b = Componente();
  const TOrvoCedente& c = b.Cedente();
  return "Boleto - " + b.Banco().Nome() + " Ag:" + c.Agencia() + "-" + c.AgenciaDigito + " Conta:" + c.Conta() + "-" +
         c.ContaDigito;
}

std::string TOrvoBoletoFCClass::Aceite(TOrvoTitulo& ATitulo) {
  return Componente().Banco().BancoClass().DefineAceiteSimNao(ATitulo);
}

std::string TOrvoBoletoFCClass::NomeArquivoPDFIndividual(const std::string& ABase, int AIndice) {
  TOrvoBoleto& b = Componente();
  const std::string digitos = foundation::FiltrarDigitos(b.ListadeBoletos().GetObject(AIndice)->NumeroDocumento);
  if (ABase.empty()) return foundation::PastaComBarra(foundation::PastaDoPrograma()) + digitos + ".pdf";
  return std::filesystem::path(ABase).replace_extension().string() + "_" + digitos + ".pdf";
}

void TOrvoBoletoFCClass::Imprimir() {
  if (Componente().ListadeBoletos().Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
}

void TOrvoBoletoFCClass::Imprimir(std::string* AStream) {
  Componente();
  if (AStream == nullptr) throw EOrvoBoleto("Stream não pode ser nulo");
  if (Componente().ListadeBoletos().Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
}

std::string TOrvoBoletoFCClass::GerarPDF() {
  if (NomeArquivo().empty()) throw EOrvoBoleto("NomeArquivo não especificado");
  TOrvoBoleto& b = Componente();
  const std::string nomeSalvo = fNomeArquivo;
  const bool individual = IndiceImprimirIndividual >= 0 && CalcularNomeArquivoPDFIndividual;
  std::string resultado;
  {
    SalvaConfiguracao salva(*this);
    Filtro = fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    try {
      if (b.ListadeBoletos().Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
      if (individual)
        SetNomeArquivo(NomeArquivoPDFIndividual(NomeArquivo(), IndiceImprimirIndividual));
      else
        SetNomeArquivo(ComExtensao(NomeArquivo(), ".pdf"));
      Imprimir();
      resultado = NomeArquivo();
    } catch (...) {
      if (individual) SetNomeArquivo(nomeSalvo);
      throw;
    }
  }
  if (individual) SetNomeArquivo(nomeSalvo);
  return resultado;
}

std::string TOrvoBoletoFCClass::GerarPDF(int AIndex) {
  IndiceDaChamada indice(*this, AIndex);
  return GerarPDF();
}

void TOrvoBoletoFCClass::GerarPDF(std::string& AStream) {
  Componente();
  SalvaConfiguracao salva(*this);
  Filtro = fiPDF;
  MostrarPreview = false;
  MostrarSetup = false;
  Imprimir(&AStream);
}

void TOrvoBoletoFCClass::GerarPDF(int AIndex, std::string& AStream) {
  IndiceDaChamada indice(*this, AIndex);
  GerarPDF(AStream);
}

void TOrvoBoletoFCClass::SetOrvoBoleto(TOrvoBoleto* AValue) {
  if (AValue == fOrvoBoleto) return;
  if (fOrvoBoleto != nullptr && fOrvoBoleto->OrvoBoletoFC() == this) fOrvoBoleto->SetOrvoBoletoFC(nullptr);
  fOrvoBoleto = AValue;
  if (fOrvoBoleto != nullptr) {
    if (auto* anterior = fOrvoBoleto->OrvoBoletoFC(); anterior != nullptr && anterior != this) anterior->SoltarDoBoleto();
    fOrvoBoleto->SetOrvoBoletoFC(this);
  }
}

std::string TOrvoBoletoFCClass::GerarArquivo(TOrvoBoletoFCFiltro AFiltro, const std::string& AExtensao) {
  if (fNomeArquivo.empty()) throw EOrvoBoleto("NomeArquivo não especificado");
  SetNomeArquivo(ComExtensao(NomeArquivo(), AExtensao));
  SalvaConfiguracao salva(*this);
  Filtro = AFiltro;
  MostrarPreview = false;
  MostrarSetup = false;
  PrinterName.clear();
  Imprimir();
  return NomeArquivo();
}

std::string TOrvoBoletoFCClass::GerarJPG() { return GerarArquivo(fiJPG, ".jpg"); }
std::string TOrvoBoletoFCClass::GerarHTML() { return GerarArquivo(fiHTML, ".html"); }

}  // namespace orvo::boleto
